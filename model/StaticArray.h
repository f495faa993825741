/*
 * Wraps std::array so that both subscript operators pass the index to Check first, which throws
 * std::out_of_range for N or above. The elements start value-initialized.
 */
#pragma once
// A fixed-size array whose element access checks the index.

#include <array>
#include <cstddef>
#include <stdexcept>

template <typename T, size_t N>
class static_array {
public:
    T& operator[](size_t i)
    {
        Check(i);
        return m_items[i];
    }
    const T& operator[](size_t i) const
    {
        Check(i);
        return m_items[i];
    }
    static constexpr size_t size() { return N; }
    bool operator==(const static_array&) const = default;

private:
    static void Check(size_t i)
    {
        if (i >= N)
            throw std::out_of_range("index out of static_array range!");
    }
    std::array<T, N> m_items{};
};
