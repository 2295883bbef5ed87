#pragma once
// Fields of packed records may sit at addresses their type cannot be read
// through a reference from, and the comparison macros bind references to their
// arguments: tests compare a copy of such a field, taken by value.
namespace pravex::test {

template <typename T>
constexpr T unpacked(T value) {
    return value;
}

}  // namespace pravex::test

using pravex::test::unpacked;
