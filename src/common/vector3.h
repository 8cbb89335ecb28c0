// The point type of both documents and of all geometry.
#pragma once

namespace railkit {

// A position or direction in metres, in the simulator's frame: +X east, +Y up, +Z south
// (north is -Z). Stored as three 32-bit floats, as the files hold them.
struct Vector3 {
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;

    friend bool operator==(const Vector3&, const Vector3&) = default;
};

}  // namespace railkit
