#include "options/option_histories.hpp"

#include <array>
#include <string_view>

#include "core/settings.hpp"
#include "tv/history/history_list.hpp"
#include "tv/text/name_text.hpp"

namespace kestrel {
namespace {

struct PersistedHistory {
    uint8_t listId;
    ListSetting setting;
    std::size_t maxLength;
    // Directories are kept in the settings as the disk names them (UTF-8);
    // the list holds them as the input line shows them (CP437). Program
    // parameters go to the DOS program as typed, so they are kept as typed.
    bool paths;
};

// In the order they are saved.
constexpr std::array<PersistedHistory, 3> kHistories{{
    {hlProgramParameters, settings::kRunParamsHistory, 255, false},
    {hlOutputDirectory, settings::kOutputDirHistory, 127, true},
    {hlIncludeDirectory, settings::kIncludeDirHistory, 127, true},
}};

constexpr int kKeys = 5;

const PersistedHistory* Find(uint8_t listId) {
    for (const PersistedHistory& h : kHistories)
        if (h.listId == listId) return &h;
    return nullptr;
}

} // namespace

void LoadHistory(const std::string& iniPath, uint8_t listId) {
    const PersistedHistory* h = Find(listId);
    if (h == nullptr) return;
    for (int k = 1; k <= kKeys; ++k) {
        const std::string value = ReadSetting(iniPath, h->setting, k, h->maxLength);
        tv::HistoryAdd(h->listId, h->paths ? tv::ShownName(value) : value);
    }
}

void SaveHistories(const std::string& iniPath) {
    for (const PersistedHistory& h : kHistories) {
        if (tv::HistoryCount(h.listId) == 0) LoadHistory(iniPath, h.listId);
        for (int k = 1; k <= kKeys; ++k) {
            const std::string entry = tv::HistoryStr(h.listId, kKeys - k);
            WriteSetting(iniPath, h.setting, k, h.paths ? tv::PathOfText(entry) : entry);
        }
    }
}

} // namespace kestrel
