; The BIOS services of the DOS probe (BiosLayer.h) for bcc's small model: cdecl, arguments from
; [bp+4], SI, DI and BP kept, result in AX. DS = SS = the data segment, so every near pointer the
; C side passes is DS-relative. Assembled with nasm -f as86.

        cpu     386
        bits    16
        section .text

; unsigned char bl_peek(unsigned segment, unsigned offset)
        global  _bl_peek
_bl_peek:
        push    bp
        mov     bp, sp
        push    es
        mov     es, [bp+4]
        mov     bx, [bp+6]
        mov     al, [es:bx]
        xor     ah, ah
        pop     es
        pop     bp
        ret

; void bl_read(unsigned segment, unsigned offset, unsigned char *buffer, unsigned count)
        global  _bl_read
_bl_read:
        push    bp
        mov     bp, sp
        push    si
        push    di
        push    ds
        push    es
        push    ds
        pop     es
        mov     di, [bp+8]
        mov     cx, [bp+10]
        mov     si, [bp+6]
        mov     ds, [bp+4]
        cld
        rep movsb
        pop     es
        pop     ds
        pop     di
        pop     si
        pop     bp
        ret

; unsigned bl_pnp_dmi_info(entryOffset, entrySegment, selector, revision *, structures *,
;                          largest *, storageBase *, storageSize *)
; The entry point is a far C function: arguments pushed last first, removed by the caller.
        global  _bl_pnp_dmi_info
_bl_pnp_dmi_info:
        push    bp
        mov     bp, sp
        push    si
        push    di
        push    ds
        push    es
        push    word [bp+8]             ; BIOS selector
        push    ds
        push    word [bp+18]            ; far pointer to the storage size
        push    ds
        push    word [bp+16]            ; far pointer to the storage base
        push    ds
        push    word [bp+14]            ; far pointer to the largest structure's size
        push    ds
        push    word [bp+12]            ; far pointer to the number of structures
        push    ds
        push    word [bp+10]            ; far pointer to the DMI BIOS revision
        push    word 0x50
        call    far [bp+4]
        add     sp, 24
        pop     es
        pop     ds
        pop     di
        pop     si
        pop     bp
        ret

; unsigned bl_pnp_dmi_structure(entryOffset, entrySegment, selector, handle *, buffer *,
;                               storageSegment)
        global  _bl_pnp_dmi_structure
_bl_pnp_dmi_structure:
        push    bp
        mov     bp, sp
        push    si
        push    di
        push    ds
        push    es
        push    word [bp+8]             ; BIOS selector
        push    word [bp+14]            ; DMI storage segment
        push    ds
        push    word [bp+12]            ; far pointer to the structure buffer
        push    ds
        push    word [bp+10]            ; far pointer to the structure handle
        push    word 0x51
        call    far [bp+4]
        add     sp, 14
        pop     es
        pop     ds
        pop     di
        pop     si
        pop     bp
        ret

; void bl_post_code(unsigned code)
        global  _bl_post_code
_bl_post_code:
        push    bp
        mov     bp, sp
        mov     al, [bp+4]
        out     0x80, al
        pop     bp
        ret

; int bl_a20_state(void): INT 15h AX=2402h
        global  _bl_a20_state
_bl_a20_state:
        mov     ax, 0x2402
        int     0x15
        jc      .unknown
        test    ah, ah
        jnz     .unknown
        and     ax, 1
        ret
.unknown:
        mov     ax, -1
        ret

; int bl_a20_set(int state): INT 15h AH=24h, AL = state
        global  _bl_a20_set
_bl_a20_set:
        push    bp
        mov     bp, sp
        mov     al, [bp+4]
        mov     ah, 0x24
        int     0x15
        mov     ax, 0
        jnc     .done
        mov     ax, -1
.done:
        pop     bp
        ret

; int bl_flat_copy(unsigned long physical, unsigned char *buffer, unsigned count)
; Gives DS, ES, FS and GS a 4 GB limit by loading them once in protected mode, then copies in real
; mode with 32-bit addresses: DS = 0 and ESI = the physical address, ES = the data segment and
; EDI = the buffer.
        global  _bl_flat_copy
_bl_flat_copy:
        push    bp
        mov     bp, sp
        push    si
        push    di

        ; An 8086 keeps FLAGS bits 12-15 set, a 286 in real mode keeps them clear.
        pushf
        pop     cx
        mov     ax, cx
        and     ax, 0x0FFF
        push    ax
        popf
        pushf
        pop     ax
        and     ax, 0xF000
        cmp     ax, 0xF000
        je      .no386
        mov     ax, cx
        or      ax, 0xF000
        push    ax
        popf
        pushf
        pop     ax
        push    cx
        popf
        test    ax, 0xF000
        jz      .no386
        ; Under a memory manager the program runs in virtual 8086 mode: no way to protected mode.
        smsw    ax
        test    al, 1
        jnz     .v86

        mov     si, ds                  ; the buffer's segment
        pushf                           ; the caller's interrupt flag
        cli
        push    ds
        push    es
        push    fs
        push    gs

        ; The table: null, unused, 16-bit code at this segment (10h), flat data (18h).
        xor     eax, eax
        mov     ax, cs
        shl     eax, 4
        mov     [cs:gdt_code+2], ax
        mov     ebx, eax
        shr     ebx, 16
        mov     [cs:gdt_code+4], bl
        mov     [cs:gdt_code+7], bh
        xor     ebx, ebx
        mov     bx, gdt
        add     eax, ebx
        mov     [cs:gdtr+2], eax
        lgdt    [cs:gdtr]

        mov     [cs:.back+3], cs        ; the real-mode code segment to come back to

        ; Each change of CR0 is followed by a far jump, as the processor wants.
        mov     eax, cr0
        or      al, 1
        mov     cr0, eax
        jmp     0x10:.protected
.protected:
        mov     ax, 0x18
        mov     ds, ax
        mov     es, ax
        mov     fs, ax
        mov     gs, ax
        mov     eax, cr0
        and     al, 0xFE
        mov     cr0, eax
.back:  jmp     0x0000:.real
.real:
        mov     es, si
        mov     esi, [bp+4]
        xor     edi, edi
        mov     di, [bp+8]
        xor     ecx, ecx
        mov     cx, [bp+10]
        xor     ax, ax
        mov     ds, ax
        cld
        a32 rep movsb

        pop     gs
        pop     fs
        pop     es
        pop     ds
        popf
        xor     ax, ax
        jmp     .done
.no386:
        mov     ax, 1                   ; BL_NO_386
        jmp     .done
.v86:
        mov     ax, 2                   ; BL_NOT_REAL_MODE
.done:
        pop     di
        pop     si
        pop     bp
        ret

        align   8
gdt:    dq      0
        dq      0
gdt_code:
        dw      0xFFFF, 0x0000
        db      0x00, 0x9A, 0x00, 0x00
        dw      0xFFFF, 0x0000
        db      0x00, 0x92, 0x8F, 0x00
gdtr:   dw      4 * 8 - 1
        dd      0
