/*
 * Maps numeric encoding codes to ICU converter names through one table that is also the order of
 * the menu. Both public functions ask ICU whether a converter can really be opened, so a code is
 * offered in the menu exactly when its name can be looked up. The menu list is built once and
 * shared, while a name lookup asks ICU anew at each call.
 */
#include "subtitle/SubtitleEncoding.h"

#include <unicode/ucnv.h>

namespace SubtitleEncoding {
namespace {

// Marks a table row that only divides groups; no real encoding may use this code.
constexpr int kSeparator = -1;

// The menu's groups in order. Mac Korean has no converter of its own; the DOS Korean table
// is a superset of what Korean subtitle files hold.
const Entry kTable[] = {
    {2112, "EUC-KR", "Korean (EUC)"},
    {3, "windows-949", "Korean (Mac OS)"},
    {kDOSKorean, "windows-949", "Korean (Windows, DOS)"},
    {kSeparator, nullptr, nullptr},
    {kUTF8, "UTF-8", "Unicode (UTF-8)"},
    {kUTF16, "UTF-16", "Unicode (UTF-16)"},
    {kSeparator, nullptr, nullptr},
    {513, "ISO-8859-1", "Western (ISO Latin 1)"},
    {0, "macintosh", "Western (Mac OS Roman)"},
    {1280, "windows-1252", "Western (Windows Latin 1)"},
    {kSeparator, nullptr, nullptr},
    {2561, "Shift_JIS", "Japanese (Shift JIS)"},
    {2080, "ISO-2022-JP", "Japanese (ISO 2022-JP)"},
    {2336, "EUC-JP", "Japanese (EUC)"},
    {1576, "", "Japanese (Shift JIS X0213)"},
    {kSeparator, nullptr, nullptr},
    {2563, "Big5", "Traditional Chinese (Big 5)"},
    {2566, "Big5-HKSCS", "Traditional Chinese (Big 5 HKSCS)"},
    {1059, "windows-950", "Traditional Chinese (Windows, DOS)"},
    {kSeparator, nullptr, nullptr},
    {518, "ISO-8859-6", "Arabic (ISO 8859-6)"},
    {1286, "windows-1256", "Arabic (Windows)"},
    {kSeparator, nullptr, nullptr},
    {520, "ISO-8859-8", "Hebrew (ISO 8859-8)"},
    {1285, "windows-1255", "Hebrew (Windows)"},
    {kSeparator, nullptr, nullptr},
    {519, "ISO-8859-7", "Greek (ISO 8859-7)"},
    {1283, "windows-1253", "Greek (Windows)"},
    {kSeparator, nullptr, nullptr},
    {517, "ISO-8859-5", "Cyrillic (ISO 8859-5)"},
    {7, "x-mac-cyrillic", "Cyrillic (Mac OS)"},
    {2562, "KOI8-R", "Cyrillic (KOI8-R)"},
    {1282, "windows-1251", "Cyrillic (Windows)"},
    {2568, "KOI8-U", "Ukrainian (KOI8-U)"},
    {kSeparator, nullptr, nullptr},
    {1053, "windows-874", "Thai (Windows, DOS)"},
    {kSeparator, nullptr, nullptr},
    {1584, "GB2312", "Simplified Chinese (GB 2312)"},
    {2565, "HZ-GB-2312", "Simplified Chinese (HZ GB 2312)"},
    {1586, "GB18030", "Simplified Chinese (GB 18030)"},
    {kSeparator, nullptr, nullptr},
    {514, "ISO-8859-2", "Central European (ISO Latin 2)"},
    {29, "x-mac-centraleurroman", "Central European (Mac OS)"},
    {1281, "windows-1250", "Central European (Windows Latin 2)"},
    {kSeparator, nullptr, nullptr},
    {30, "", "Vietnamese (Mac OS)"},
    {1288, "windows-1258", "Vietnamese (Windows)"},
    {kSeparator, nullptr, nullptr},
    {521, "ISO-8859-9", "Turkish (ISO Latin 5)"},
    {1284, "windows-1254", "Turkish (Windows Latin 5)"},
    {kSeparator, nullptr, nullptr},
    {516, "ISO-8859-4", "Baltic (ISO Latin 4)"},
    {1287, "windows-1257", "Baltic (Windows)"},
};

// Tests by opening the converter and closing it again, so nothing stays allocated.
bool converterExists(const char* name)
{
    // ICU opens its default converter for a null name, which would pass as a match.
    if (!name || !*name)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(name, &status);
    if (converter)
        ucnv_close(converter);
    // ICU warnings count as success; only real errors rule a converter out.
    return U_SUCCESS(status);
}

} // namespace

// The reference stays valid for later calls, as the list is never changed after it is built.
const std::vector<Entry>& menuEntries()
{
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> list;
        for (const Entry& entry : kTable) {
            if (entry.code == kSeparator) {
                // Added only after an encoding, so a group without any converter leaves neither a
                // leading nor a doubled separator.
                if (!list.empty() && list.back().code != kSeparator)
                    list.push_back(entry);
            } else if (converterExists(entry.converterName)) {
                list.push_back(entry);
            }
        }
        // The last groups may have dropped out, which leaves their separator at the end.
        if (!list.empty() && list.back().code == kSeparator)
            list.pop_back();
        return list;
    }();
    return entries;
}

std::string converterName(int code)
{
    // A separator's code is refused up front, as its row has no name to return.
    if (code == kSeparator)
        return {};
    // The code is compared first, so ICU is asked only about a matching row.
    for (const Entry& entry : kTable)
        if (entry.code == code && converterExists(entry.converterName))
            return entry.converterName;
    return {};
}

} // namespace SubtitleEncoding
