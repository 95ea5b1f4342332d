// Feeds arbitrary bytes to the setup.cfg reader and the editor mapping built on it.
#include "settings/SettingsRecord.h"
#include "settings/SetupModel.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    SettingDictionary dictionary;
    // Input the reader refuses ends here, so the model is loaded just from a dictionary that was
    // filled.
    if (!SettingsRecord::getSettingDataWithFile(bytes, dictionary))
        return 0;
    SetupModel model;
    model.resetData();
    model.loadSystemData(&dictionary);
    // The remainder keeps both shares within 0..100: a size of 1000 gives 91 here and 142 % 101 =
    // 41 below.
    model.moveParkingShare(size % 101);
    model.moveEventShare((size / 7) % 101);
    const auto fields = model.writtenFields();
    if (bytes.size() >= SettingsRecord::kRecordSize) {
        const QByteArray record = SettingsRecord::patched(bytes.toByteArray(), fields);
        // The trap makes a patched record with a wrong checksum count as a crash.
        if (!SettingsRecord::hasValidCrc(record))
            __builtin_trap();
    }
    return 0;
}
