#include "pack/NaturalOrder.h"

namespace {

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

char Fold(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C; }

int Sign(int V) { return (V > 0) - (V < 0); }

}  // namespace

int NaturalCompare(std::string_view A, std::string_view B) {
  // Ties broken later: fewer leading zeros first ("7" before "07"), then letter case, then bytes.
  int zerosTie = 0;
  int caseTie = 0;
  size_t i = 0, j = 0;
  while (i < A.size() && j < B.size()) {
    if (IsDigit(A[i]) && IsDigit(B[j])) {
      size_t zi = i, zj = j;
      while (zi < A.size() && A[zi] == '0') ++zi;
      while (zj < B.size() && B[zj] == '0') ++zj;
      size_t ei = zi, ej = zj;
      while (ei < A.size() && IsDigit(A[ei])) ++ei;
      while (ej < B.size() && IsDigit(B[ej])) ++ej;
      // Without leading zeros, the longer run is the larger number; equal lengths compare digit by digit.
      if (ei - zi != ej - zj) return ei - zi < ej - zj ? -1 : 1;
      int c = A.substr(zi, ei - zi).compare(B.substr(zj, ej - zj));
      if (c != 0) return Sign(c);
      if (zerosTie == 0 && zi - i != zj - j) zerosTie = zi - i < zj - j ? -1 : 1;
      i = ei;
      j = ej;
      continue;
    }
    char a = Fold(A[i]), b = Fold(B[j]);
    if (a != b) return static_cast<unsigned char>(a) < static_cast<unsigned char>(b) ? -1 : 1;
    if (caseTie == 0 && A[i] != B[j]) caseTie = static_cast<unsigned char>(A[i]) < static_cast<unsigned char>(B[j]) ? -1 : 1;
    ++i;
    ++j;
  }
  if (i < A.size() || j < B.size()) return i < A.size() ? 1 : -1;
  if (zerosTie != 0) return zerosTie;
  if (caseTie != 0) return caseTie;
  return Sign(A.compare(B));
}
