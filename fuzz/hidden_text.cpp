#include "FuzzInput.h"
#include "base/Config.h"
#include "text/CodePages.h"
#include "text/HiddenText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList t = FuzzTexts(data, size, 2);
    const QString key = t[1].isEmpty() ? Config::CipherKeyText() : t[1];
    DecipherText(t[0], key); // any text deciphers to something
    ShiftText(t[0], int(size % 7) - 3, int(size % 5) - 2);
    // Texts with a GBK form (and no NUL) survive the round trip under any key with a GBK form.
    const QString plain = t[0];
    if (BytesToWide(WideToGbk(plain), CP_GBK) == plain && BytesToWide(WideToGbk(key), CP_GBK) == key &&
        !WideToGbk(key).isEmpty()) {
        const QString cipher = EncipherText(plain, key);
        FUZZ_CHECK(DecipherText(cipher, key) == plain);
    }
    return 0;
}
