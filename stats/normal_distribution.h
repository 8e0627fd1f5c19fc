#pragma once

// The published approximations of the standard normal distribution with their
// own coefficients. Their rounded results feed truncations further on, so a
// more accurate routine must not take their place.
namespace marlowen {

// Standard normal distribution function (absolute error below 1e-5).
float normalCdf(float x);

// The standard normal deviate whose lower-tail probability is p, 0 < p < 1
// (absolute error below 4.5e-4; p = 0.5 gives about -1e-7).
float normalQuantile(float p);

// normalQuantile in its two steps, for callers that meet the same tail more
// than once: the tail it works from, the smaller of q = 1 - p and 1 - q (as
// floats) with the side, and that tail's deviate before the sign.
// normalQuantile(p) is tailDeviate(tail.r), negated when tail.negative, for
// tail = normalTail(p).
struct NormalTail {
  float r;        // in (0, 0.5]
  bool negative;  // q > 0.5
};
NormalTail normalTail(float p);
float tailDeviate(float r);

// 0.3989 * exp(-x * x / 2): the density stored with a project and printed.
float normalDensity(float x);

}  // namespace marlowen
