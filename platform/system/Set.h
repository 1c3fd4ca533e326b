// Set<E>: a small set of enumeration values, like the platform's set types (TShiftState, TFontStyles).
#pragma once

#include <cstdint>
#include <initializer_list>

template <class E>
class Set {
 public:
  constexpr Set() = default;
  constexpr Set(std::initializer_list<E> items) {
    for (E e : items) Include(e);
  }
  constexpr bool Contains(E e) const { return (FBits >> static_cast<unsigned>(e)) & 1u; }
  constexpr Set& Include(E e) {
    FBits |= uint64_t{1} << static_cast<unsigned>(e);
    return *this;
  }
  constexpr Set& Exclude(E e) {
    FBits &= ~(uint64_t{1} << static_cast<unsigned>(e));
    return *this;
  }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr Set operator+(Set o) const { return FromBits(FBits | o.FBits); }
  constexpr Set operator-(Set o) const { return FromBits(FBits & ~o.FBits); }
  constexpr Set operator*(Set o) const { return FromBits(FBits & o.FBits); }
  friend constexpr bool operator==(Set a, Set b) { return a.FBits == b.FBits; }

 private:
  static constexpr Set FromBits(uint64_t b) {
    Set s;
    s.FBits = b;
    return s;
  }
  uint64_t FBits = 0;
};
