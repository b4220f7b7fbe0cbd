// Where a decoder hands the text it produces, one piece after another.
#pragma once

#include <functional>
#include <string_view>

namespace zv {

using TextSink = std::function<void(std::u16string_view piece)>;

// How many units a decoder produces at most in one piece: small enough to stay in the cache.
inline constexpr std::size_t kTextPieceUnits = 16 * 1024;

}  // namespace zv
