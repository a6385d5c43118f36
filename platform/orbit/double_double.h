// Double-double arithmetic from IEEE basic operations only (Knuth's and
// Dekker's error-free transformations, Veltkamp's split; no fused
// multiply-add), so that its bits are the same on every system. A value is
// hi + lo with |lo| at most half a unit in the last place of hi.
#ifndef ORVU_PLATFORM_ORBIT_DOUBLE_DOUBLE_H
#define ORVU_PLATFORM_ORBIT_DOUBLE_DOUBLE_H

namespace dd {

struct Value {
    double hi;
    double lo;
};

// a + b exactly, for any a and b.
inline Value TwoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// a + b exactly, when |a| >= |b| (or a is 0).
inline Value FastTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// a = hi + lo with hi of 26 bits and lo of 26 (27 with the sign).
inline Value Split(double a) {
    const double c = 134217729.0 * a;  // 2^27 + 1
    const double hi = c - (c - a);
    return {hi, a - hi};
}

// a b exactly, with b already split.
inline Value TwoProduct(double a, double b, const Value& bSplit) {
    const Value as = Split(a);
    const double p = a * b;
    const double e = ((as.hi * bSplit.hi - p) + as.hi * bSplit.lo + as.lo * bSplit.hi) + as.lo * bSplit.lo;
    return {p, e};
}

inline Value TwoProduct(double a, double b) { return TwoProduct(a, b, Split(b)); }

// x y, with y's high part split once by the caller.
inline Value Multiply(const Value& x, const Value& y, const Value& yHiSplit) {
    Value p = TwoProduct(x.hi, y.hi, yHiSplit);
    p.lo += x.hi * y.lo + x.lo * y.hi;
    return FastTwoSum(p.hi, p.lo);
}

// x y, unnormalised (|lo| may reach a unit of hi), for a sum to follow.
inline Value MultiplyLoose(const Value& x, const Value& y, const Value& yHiSplit) {
    Value p = TwoProduct(x.hi, y.hi, yHiSplit);
    p.lo += x.hi * y.lo + x.lo * y.hi;
    return p;
}

// x b for a double b.
inline Value Multiply(const Value& x, double b) {
    Value p = TwoProduct(x.hi, b);
    p.lo += x.lo * b;
    return FastTwoSum(p.hi, p.lo);
}

// x + y.
inline Value Add(const Value& x, const Value& y) {
    Value s = TwoSum(x.hi, y.hi);
    s.lo += x.lo + y.lo;
    return FastTwoSum(s.hi, s.lo);
}

}  // namespace dd

#endif
