; Boot sector of the test disk: loads the DOS shim (sectors 1-8) to 0800:0000 and runs it with the
; boot drive in DL.
        bits    16
        org     0x7C00

        cli
        xor     ax, ax
        mov     ds, ax
        mov     ss, ax
        mov     sp, 0x7C00
        sti
        mov     si, packet
        mov     ah, 0x42
        int     0x13
        jc      failed
        jmp     0x0800:0x0000
failed:
        mov     al, 0x7F                ; exit code 7Fh: the shim could not be read
        out     0xF4, al
        hlt

packet: db      16, 0
        dw      8                       ; sectors
        dw      0x0000, 0x0800          ; buffer offset, segment
        dq      1                       ; first sector

        times   510 - ($ - $$) db 0
        dw      0xAA55
