; A tiny DOS for running a .COM program on a bare PC under QEMU. The boot sector loads this shim
; to 0800:0000; it reads its configuration (sector 9), the structure blob of its Plug and Play
; handler (from sector 10) and the program (after the blob) to 1000:0100, builds the program
; segment prefix and serves the INT 20h/21h functions a small C library uses:
;   console (handles 1, 2)  -> port E9h (QEMU debug console)
;   the one file (handle 5) -> COM1
;   shim's own log          -> COM2 ("create <name>", traced calls, "51h calls <n>")
;   exit code               -> port F4h (isa-debug-exit)
; With flag 1 it also points the BIOS's "$PnP" header at its own DMI handler (functions 50h and
; 51h served from the blob), after making the F segment writable (i440FX PAM0).

        cpu     386
        bits    16
        org     0

CONFIG          equ     0x1000          ; configuration sector, 0800:1000
BLOB            equ     0x1200          ; structure blob, 0800:1200
PSP_SEG         equ     0x1000
ENV_SEG         equ     0x0FF0
FILE_HANDLE     equ     5

; Configuration sector (written by the test)
C_MAGIC         equ     CONFIG+0x00     ; "TRVL"
C_BLOB_SECTORS  equ     CONFIG+0x04
C_PROG_SECTORS  equ     CONFIG+0x06
C_FLAGS         equ     CONFIG+0x08     ; 1: install the PnP handler, 2: trace INT 21h calls
C_SELECTOR      equ     CONFIG+0x0A     ; BIOS selector put in the header, expected in calls
C_BASE          equ     CONFIG+0x0C     ; storage base reported by 50h (32 bits)
C_50_CODE       equ     CONFIG+0x10     ; return code of 50h
C_50_COUNT      equ     CONFIG+0x12     ; number of structures reported by 50h
C_FAIL_CALL     equ     CONFIG+0x14     ; 51h call (1-based) that fails, 0: none
C_FAIL_CODE     equ     CONFIG+0x16     ; its return code
C_ENDLESS       equ     CONFIG+0x18     ; 1: after the last structure the next handle is 0
C_STRUCTURES    equ     CONFIG+0x1A     ; entries of the table below
C_LARGEST       equ     CONFIG+0x1C
C_STORAGE_SIZE  equ     CONFIG+0x1E
C_TABLE         equ     CONFIG+0x20     ; (offset in blob, size) words, 64 entries
C_TAIL          equ     CONFIG+0x180    ; command tail: length, text, CR

start:
        cli
        mov     ax, cs
        mov     ds, ax
        xor     ax, ax
        mov     ss, ax
        mov     sp, 0x7C00
        sti
        mov     [drive], dl

        mov     si, CONFIG
        mov     bx, 0x0800
        mov     cx, 1
        mov     eax, 9
        call    read_run
        cmp     dword [C_MAGIC], 'TRVL'
        jne     near bad_config

        xor     si, si
        mov     bx, 0x0920
        mov     cx, [C_BLOB_SECTORS]
        mov     eax, 10
        call    read_run
        mov     si, 0x0100
        mov     bx, PSP_SEG
        mov     cx, [C_PROG_SECTORS]
        call    read_run                ; EAX went on past the blob

        ; An empty environment, then the program segment prefix.
        cld
        xor     ax, ax
        mov     es, ax
        mov     di, ENV_SEG * 16
        mov     cx, 128
        rep stosw
        mov     ax, PSP_SEG
        mov     es, ax
        xor     di, di
        xor     ax, ax
        mov     cx, 128
        rep stosw
        mov     word [es:0x00], 0x20CD  ; INT 20h
        mov     word [es:0x02], 0x9000  ; first segment beyond the program's memory
        mov     word [es:0x2C], ENV_SEG
        mov     si, C_TAIL
        mov     di, 0x80
        mov     cx, 128
        rep movsb

        xor     ax, ax
        mov     es, ax
        cli
        mov     word [es:0x20*4], int20
        mov     [es:0x20*4+2], cs
        mov     word [es:0x21*4], int21
        mov     [es:0x21*4+2], cs
        sti

        test    byte [C_FLAGS], 1
        jz      .run
        call    install_pnp
.run:
        cli
        mov     ax, PSP_SEG
        mov     ds, ax
        mov     es, ax
        mov     ss, ax
        xor     sp, sp
        sti
        xor     ax, ax
        push    ax                      ; a RET ends the program through PSP:0000
        jmp     PSP_SEG:0x0100

bad_config:
        mov     al, 0x7C
        jmp     exit

; Reads CX sectors from sector EAX to BX:SI, 32 at a time; EAX ends past the last one.
read_run:
        jcxz    .done
        mov     dx, cx
        cmp     dx, 32
        jbe     .count
        mov     dx, 32
.count:
        mov     [dap_count], dx
        mov     [dap_offset], si
        mov     [dap_segment], bx
        mov     [dap_lba], eax
        push    eax
        push    dx
        push    si
        mov     si, dap
        mov     dl, [drive]
        mov     ah, 0x42
        int     0x13
        pop     si
        pop     dx
        pop     eax
        jc      .failed
        movzx   edx, dx
        add     eax, edx
        sub     cx, dx
        shl     dx, 5                   ; 32 paragraphs a sector
        add     bx, dx
        jmp     read_run
.done:
        ret
.failed:
        mov     al, 0x7B
        jmp     exit

; Finds the "$PnP" header (checksum over its length), makes the F segment writable and points the
; real-mode entry at pnp_entry, with the configured BIOS selector.
install_pnp:
        mov     bx, 0xF000
.scan:
        mov     es, bx
        cmp     dword [es:0], '$PnP'
        jne     .next
        movzx   cx, byte [es:5]
        xor     si, si
        xor     al, al
.sum:
        add     al, [es:si]
        inc     si
        loop    .sum
        test    al, al
        jz      .found
.next:
        inc     bx
        jnz     .scan
        mov     si, no_header
        call    log_text
        mov     al, 0x7D
        jmp     exit
.found:
        mov     dx, 0xCF8
        mov     eax, 0x80000058         ; bus 0, device 0, function 0, register 58h-5Bh
        out     dx, eax
        mov     dx, 0xCFD               ; PAM0 (59h): bits 4-5 rule F0000h-FFFFFh
        in      al, dx
        or      al, 0x30                ; read and write to RAM
        out     dx, al
        mov     word [es:0x0D], pnp_entry
        mov     [es:0x0F], cs
        mov     ax, [C_SELECTOR]
        mov     [es:0x1B], ax
        mov     byte [es:8], 0
        movzx   cx, byte [es:5]
        xor     si, si
        xor     al, al
.resum:
        add     al, [es:si]
        inc     si
        loop    .resum
        neg     al
        mov     [es:8], al
        ret

; The Plug and Play real-mode entry: a far C function, its arguments on the stack.
pnp_entry:
        push    bp
        mov     bp, sp
        push    bx
        push    cx
        push    dx
        push    si
        push    di
        push    ds
        push    es
        mov     ax, cs
        mov     ds, ax
        mov     ax, [bp+6]
        cmp     ax, 0x50
        je      .info
        cmp     ax, 0x51
        je      .structure
        mov     ax, 0x81                ; Unknown Function
        jmp     .return
.info:
        mov     ax, [bp+28]
        cmp     ax, [C_SELECTOR]
        jne     .bad_parameter
        les     di, [bp+8]
        mov     byte [es:di], 0x21
        les     di, [bp+12]
        mov     ax, [C_50_COUNT]
        mov     [es:di], ax
        les     di, [bp+16]
        mov     ax, [C_LARGEST]
        mov     [es:di], ax
        les     di, [bp+20]
        mov     eax, [C_BASE]
        mov     [es:di], eax
        les     di, [bp+24]
        mov     ax, [C_STORAGE_SIZE]
        mov     [es:di], ax
        mov     ax, [C_50_CODE]
        jmp     .return
.structure:
        inc     word [calls51]
        mov     ax, [bp+18]
        cmp     ax, [C_SELECTOR]
        jne     .bad_parameter
        mov     eax, [C_BASE]
        shr     eax, 4
        cmp     ax, [bp+16]
        jne     .bad_parameter
        mov     ax, [C_FAIL_CALL]
        test    ax, ax
        jz      .serve
        cmp     ax, [calls51]
        jne     .serve
        mov     ax, [C_FAIL_CODE]
        jmp     .return
.serve:
        les     di, [bp+8]
        mov     bx, [es:di]
        cmp     bx, [C_STRUCTURES]
        jae     .invalid_handle
        lea     ax, [bx+1]
        cmp     ax, [C_STRUCTURES]
        jb      .next_handle
        mov     ax, 0xFFFF
        test    byte [C_ENDLESS], 1
        jz      .next_handle
        xor     ax, ax
.next_handle:
        mov     [es:di], ax
        shl     bx, 2
        mov     si, [C_TABLE+bx]
        add     si, BLOB
        mov     cx, [C_TABLE+bx+2]
        les     di, [bp+12]
        cld
        rep movsb
        xor     ax, ax
        jmp     .return
.invalid_handle:
        mov     ax, 0x83
        jmp     .return
.bad_parameter:
        mov     ax, 0x84
.return:
        pop     es
        pop     ds
        pop     di
        pop     si
        pop     dx
        pop     cx
        pop     bx
        pop     bp
        retf

; INT 20h: end with code 0.
int20:
        xor     al, al
        jmp     exit

; INT 21h.
int21:
        test    byte [cs:C_FLAGS], 2
        jz      .dispatch
        push    ax
        push    si
        push    ds
        push    cs
        pop     ds
        mov     si, trace_text
        call    log_text
        call    log_hex
        mov     al, 10
        call    log_char
        pop     ds
        pop     si
        pop     ax
.dispatch:
        cmp     ah, 0x30
        je      .version
        cmp     ah, 0x4A
        je      .success
        cmp     ah, 0x3C
        je      .create
        cmp     ah, 0x3D
        je      .open
        cmp     ah, 0x3E
        je      .success
        cmp     ah, 0x40
        je      .write
        cmp     ah, 0x42
        je      .seek
        cmp     ax, 0x4400
        je      .device_info
        cmp     ah, 0x59
        je      .extended_error
        cmp     ah, 0x4C
        je      exit
        push    cs
        pop     ds
        mov     si, unsupported
        call    log_text
        call    log_hex
        mov     al, 10
        call    log_char
        mov     al, 0x7E
        jmp     exit

.version:
        mov     ax, 0x0005              ; DOS 5.0
        xor     bx, bx
        xor     cx, cx
        jmp     .success
.create:
        ; A path with a folder in it names a folder that does not exist.
        push    si
        mov     si, dx
.check:
        lodsb
        cmp     al, '\'
        je      .no_path
        test    al, al
        jnz     .check
        push    ds
        push    cs
        pop     ds
        mov     si, create_text
        call    log_text
        pop     ds
        mov     si, dx
        call    log_text
        mov     al, 10
        call    log_char
        pop     si
        mov     ax, FILE_HANDLE
        jmp     .success
.no_path:
        pop     si
        mov     ax, 3                   ; path not found
        jmp     .failure
.open:
        mov     ax, 2                   ; file not found: nothing exists before it is created
        jmp     .failure
.write:
        push    cx
        push    si
        mov     si, dx
        cmp     bx, 1
        je      .console
        cmp     bx, 2
        je      .console
        cmp     bx, FILE_HANDLE
        jne     .bad_handle
        jcxz    .written
.file:
        lodsb
        call    com1_char
        loop    .file
        jmp     .written
.console:
        jcxz    .written
.console_char:
        lodsb
        out     0xE9, al
        loop    .console_char
.written:
        pop     si
        pop     ax                      ; every byte written
        mov     cx, ax
        jmp     .success
.bad_handle:
        pop     si
        pop     cx
        mov     ax, 6                   ; invalid handle
        jmp     .failure
.seek:
        xor     ax, ax
        xor     dx, dx
        jmp     .success
.device_info:
        mov     dx, 0x0000              ; a disk file
        cmp     bx, 2
        ja      .info_done
        mov     dx, 0x80D3              ; the console
.info_done:
        mov     ax, dx
        jmp     .success
.extended_error:
        mov     ax, [cs:last_error]
        xor     bx, bx
        xor     ch, ch
        jmp     .success

.success:
        push    bp
        mov     bp, sp
        and     word [bp+6], 0xFFFE
        pop     bp
        iret
.failure:
        mov     [cs:last_error], ax
        push    bp
        mov     bp, sp
        or      word [bp+6], 1
        pop     bp
        iret

; Ends the run with the exit code in AL. The log gets the number of 51h calls and where the DMI
; entry point put the table ("table <address> <length>"), when there is one.
exit:
        push    ax
        push    cs
        pop     ds
        mov     si, calls_text
        call    log_text
        mov     ax, [calls51]
        call    log_hex
        mov     al, 10
        call    log_char
        mov     bx, 0xF000
.scan:
        mov     es, bx
        cmp     dword [es:0], '_DMI'
        jne     .next
        mov     cx, 15
        xor     si, si
        xor     al, al
.sum:
        add     al, [es:si]
        inc     si
        loop    .sum
        test    al, al
        jz      .found
.next:
        inc     bx
        jnz     .scan
        jmp     .end
.found:
        mov     si, table_text
        call    log_text
        mov     ax, [es:0x0A]
        call    log_hex
        mov     ax, [es:0x08]
        call    log_hex
        mov     al, ' '
        call    log_char
        mov     ax, [es:0x06]
        call    log_hex
        mov     al, 10
        call    log_char
.end:
        pop     ax
        out     0xF4, al
.halt:
        cli
        hlt
        jmp     .halt

; COM1: one byte of the file.
com1_char:
        push    dx
        push    ax
        mov     dx, 0x3FD
.wait:
        in      al, dx
        test    al, 0x20
        jz      .wait
        pop     ax
        mov     dx, 0x3F8
        out     dx, al
        pop     dx
        ret

; COM2, the shim's log: one character, a zero-terminated text at DS:SI, AX in hexadecimal.
log_char:
        push    dx
        push    ax
        mov     dx, 0x2FD
.wait:
        in      al, dx
        test    al, 0x20
        jz      .wait
        pop     ax
        mov     dx, 0x2F8
        out     dx, al
        pop     dx
        ret
log_text:
        push    ax
        push    si
.next:
        lodsb
        test    al, al
        jz      .done
        call    log_char
        jmp     .next
.done:
        pop     si
        pop     ax
        ret
log_hex:
        push    ax
        push    bx
        push    cx
        mov     bx, ax
        mov     cx, 4
.digit:
        rol     bx, 4
        mov     al, bl
        and     al, 0x0F
        add     al, '0'
        cmp     al, '9'
        jbe     .put
        add     al, 'A' - '9' - 1
.put:
        call    log_char
        loop    .digit
        pop     cx
        pop     bx
        pop     ax
        ret

drive:          db      0
last_error:     dw      0
calls51:        dw      0
trace_text:     db      'int21 ', 0
unsupported:    db      'unsupported int21 ', 0
create_text:    db      'create ', 0
calls_text:     db      '51h calls ', 0
table_text:     db      'table ', 0
no_header:      db      'no $PnP header', 10, 0
        align   4
dap:            db      16, 0
dap_count:      dw      0
dap_offset:     dw      0
dap_segment:    dw      0
dap_lba:        dq      0

        times   4096 - ($ - $$) db 0
