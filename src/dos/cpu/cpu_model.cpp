/*
 * Turns the exact texts 8086, 186, 386 and 486 into a CpuModel by scanning a fixed table, and
 * returns nullopt for any other text, empty included.
 */
#include "dos/cpu/cpu_model.hpp"

#include <array>
#include <utility>

namespace kestrel::dos {

std::optional<CpuModel> ParseCpuModel(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, CpuModel>, 4> kNames = {{
        {"8086", CpuModel::I8086},
        {"186", CpuModel::I80186},
        {"386", CpuModel::I80386},
        {"486", CpuModel::I80486},
    }};
    for (const auto& [name, model] : kNames) {
        if (text == name) {
            return model;
        }
    }
    return std::nullopt;
}

} // namespace kestrel::dos
