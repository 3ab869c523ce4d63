#pragma once

#include <cmath>

// A request line passes through its process in whole pieces: its process copy counts them,
// so a line or a part of one with a fraction of a piece could never be finished.
namespace pieces {

inline const char* const kWholePieces = "Количество изделий должно быть целым числом!";

inline bool whole(double count)
{
    return std::isfinite(count) && count == std::floor(count);
}

}  // namespace pieces
