// The strings file, read as the game reads data/strings/en.json, and a few look-ups in it.
#include "../FuzzSupport.h"

#include "data/Strings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Strings* strings = Strings::get();
    strings->clear();
    strings->loadFile(fuzz::asResourceFile(data, size));
    Strings::translate("ui.TAP_TO_CLOSE", {"a", "b"});
    Strings::translate("", {});
    strings->clear();
    return 0;
}
