// Message texts of the numerical kernels, as the engine writes them.
#pragma once

namespace engine::numtext {

// Fatal stops.
inline constexpr const char* kTpolyOrderTooLarge = "tschebyshev polynomial order is too large in tpolycoef";
inline constexpr const char* kSingularSystem = "SINGULAR SYSTEM OF EQUATIONS!";
inline constexpr const char* kIllConditioned = "ILL-CONDITIONED MATRIX!";
inline constexpr const char* kBufStrOverflow = "Attempted to write more than 128 characters in bufstr!";

// Chebyshev table limits (error channel); the number follows in a field of 6, then kFramedEnd.
inline constexpr const char* kChebOrderLine1 = "+++THE ORDER OF THE CHEBYCHEV POLYNOMIAL REQUESTED IS TOO HIGH;";
inline constexpr const char* kChebOrderLine2 = "IT HAS BEEN REDUCED TO ";
inline constexpr const char* kChebFarLine1 = "+++THE ORDER OF THE FAR-FIELD EXPANSION OF THE CHEBYCHEV POLYNOMIALS";
inline constexpr const char* kChebFarLine2 = "IS TOO LARGE; IT HAS BEEN REDUCED TO ";
inline constexpr const char* kFramedEnd = "+++";

// Chebyshev fit: degree lowered (standard output, followed by the degree).
inline constexpr const char* kFitOrderSet = "Order was set to";

// Newton-Raphson failure listing (output channel).
inline constexpr const char* kNewtonHeader1 = "PRINTOUT OF 20 FUNCTION VALUES IN NEWTON-RAPHSON ROUTINE";
inline constexpr const char* kNewtonHeader2 = "      X          FUNCTION   ";

}  // namespace engine::numtext
