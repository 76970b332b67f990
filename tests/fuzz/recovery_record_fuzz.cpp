/*
 * Decodes any bytes as a recovery record and, for each one that decodes, requires that encoding it
 * and decoding the result again gives an equal record.
 */
#include "editor/recovery/recovery_record.hpp"
#include "fuzz_target.hpp"

#include <cstdlib>

namespace {

// Whatever the decoder accepts must survive being written and read again.
void FuzzRecoveryRecord(std::span<const uint8_t> data) {
    const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
    const kestrel::RecoveryReadResult read = kestrel::DecodeRecoveryRecord(bytes);
    if (read.status != kestrel::RecoveryReadStatus::Read) return;
    const kestrel::RecoveryReadResult again = kestrel::DecodeRecoveryRecord(kestrel::EncodeRecoveryRecord(read.record));
    // Either a failed second read or a record that differs from the first aborts, which libFuzzer
    // and the smoke test both stop on.
    if (again.status != kestrel::RecoveryReadStatus::Read || !(again.record == read.record)) std::abort();
}

// One seed fills every field; the other has empty strings, zero and true, so both kinds of value
// start the mutations.
fuzz::Registration g_registration{
    "recovery_record",
    FuzzRecoveryRecord,
    {kestrel::EncodeRecoveryRecord({"/home/u/prog.asm", "prog.asm", 1'700'000'000, false, "org 100h\r\nret\r\n"}),
     kestrel::EncodeRecoveryRecord({"", "NONAME00.ASM", 0, true, ""})}};

} // namespace
