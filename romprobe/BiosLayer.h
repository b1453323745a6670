/* The BIOS services the probe needs, as plain calls. BiosLayer.asm implements them for DOS; the
   tests serve them from memory images. Buffers are near pointers into the data segment. */
#ifndef TREVLO_ROMPROBE_BIOSLAYER_H
#define TREVLO_ROMPROBE_BIOSLAYER_H

/* One byte, and count bytes, at segment:offset of the first megabyte; offset + count stays
   within the segment. */
unsigned char bl_peek(unsigned segment, unsigned offset);
void bl_read(unsigned segment, unsigned offset, unsigned char *buffer, unsigned count);

/* Plug and Play BIOS function 50h, Get DMI Information, through the real-mode entry point; the
   16-bit return code (0 = success). */
unsigned bl_pnp_dmi_info(unsigned entryOffset, unsigned entrySegment, unsigned selector,
                         unsigned char *revision, unsigned *structures, unsigned *largest,
                         unsigned long *storageBase, unsigned *storageSize);

/* Function 51h, Get DMI Structure: *handle is the structure wanted (0 for the first) and
   receives the next one (FFFFh after the last); the structure lands in buffer. */
unsigned bl_pnp_dmi_structure(unsigned entryOffset, unsigned entrySegment, unsigned selector,
                              unsigned *handle, unsigned char *buffer, unsigned storageSegment);

/* A checkpoint code on the POST diagnostic port 80h. */
void bl_post_code(unsigned code);

/* The A20 gate through INT 15h: the state (0 disabled, 1 enabled) or -1 when the BIOS does not
   say; setting gives 0 when done. */
int bl_a20_state(void);
int bl_a20_set(int state);

/* Copies count bytes from a physical address anywhere in the 4 GB space into buffer, through
   flat 32-bit segments in real mode, interrupts off meanwhile. 0 when done; BL_NO_386 or
   BL_NOT_REAL_MODE when the processor cannot do it. */
#define BL_NO_386 1
#define BL_NOT_REAL_MODE 2
int bl_flat_copy(unsigned long physical, unsigned char *buffer, unsigned count);

#endif
