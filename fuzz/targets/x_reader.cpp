// A settings sheet as the variable assets read it: key/value lines, a table by header with ";"
// lists in a device format with decimal commas, one record written one field per line, and each
// line's value converted by every type.

#include "FuzzSupport.h"
#include "SheetRow.h"
#include "level/XReader.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string_view text = fuzz::Text(data, size);
    const SheetNumberFormat german{',', '.'};
    size_t pairs = 0;
    for (const XReader::KeyValue& pair : XReader::GetHorizontalData(text, '\t')) {
        if (++pairs > text.size() + 1) std::abort();
        (void)XReader::GetValue<int>(pair.value);
        (void)XReader::GetValue<float>(pair.value, german);
        (void)XReader::GetValue<bool>(pair.value);
        (void)XReader::GetValue<engine::Vector3>(pair.value);
    }
    const auto rows = XReader::Load<fuzz::SheetRow>(text, '\t', ';', german);
    if (!rows && !text.empty()) std::abort();
    (void)XReader::LoadVerticleData<fuzz::SheetRow>(text, '\t');
    return 0;
}
