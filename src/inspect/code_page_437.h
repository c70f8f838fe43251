#ifndef KOLT_INSPECT_CODE_PAGE_437_H_
#define KOLT_INSPECT_CODE_PAGE_437_H_

namespace kolt {

// The character a byte of 0x80 or above stands for in code page 437, the
// character set of the text-mode consoles whose viewers show help files:
// accented letters, box drawing, Greek letters and signs. 0xFF is the
// no-break space, which is what the compiler means by it.
char32_t CodePage437Character(unsigned char byte);

}  // namespace kolt

#endif  // KOLT_INSPECT_CODE_PAGE_437_H_
