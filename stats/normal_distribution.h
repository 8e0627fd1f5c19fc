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

// 0.3989 * exp(-x * x / 2): the density stored with a project and printed.
float normalDensity(float x);

}  // namespace marlowen
