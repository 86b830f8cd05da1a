// libFuzzer's entry point for one target; PELMORA_FUZZ_BODY names its body.
#include "tests/fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return PELMORA_FUZZ_BODY(data, size);
}
