// The worked examples of the IOL formulas for the standard eye: A = 118.4, K1 = K2 = 44.00 D,
// axial length 23.50, DR 0, one reading with ACD 3.20. Read by the formula tests and the window's
// calculation tests alike.
#pragma once

#include "calc/iol_formulas.h"

#include <array>

namespace calc::worked {

inline constexpr double kAConstant = 118.4;
inline constexpr double kK = 44.0;
inline constexpr double kAxialLength = 23.5;
inline constexpr double kAcd = 3.2;

struct StandardEyeExample {
  IolFormula formula;
  const char* power;                       // for both lens frames, with the same A-constant
  double centre;                           // the table's rounded power
  std::array<const char*, 9> refractions;  // table rows 1 to 9 of the PC-IOL frame
  const char* emmetropia;                  // regression's emmetropia power and ratio, or nullptr
  const char* ratio;
  const char* a0;  // Haigis: the start of the a0 caption, or nullptr
};

inline constexpr StandardEyeExample kStandardEye[] = {
    {IolFormula::Regression,
     "20.05",
     20,
     {"1.64", "1.24", "0.84", "0.44", "0.04", "-0.36", "-0.76", "-1.16", "-1.56"},
     "20.05",
     "1.25",
     nullptr},
    {IolFormula::SrkT,
     "19.98",
     20,
     {"1.34", "1.01", "0.67", "0.33", "-0.01", "-0.36", "-0.71", "-1.07", "-1.42"},
     nullptr,
     nullptr,
     nullptr},
    {IolFormula::BinkhorstII,
     "20.03",
     20,
     {"1.36", "1.03", "0.70", "0.36", "0.02", "-0.33", "-0.68", "-1.03", "-1.39"},
     nullptr,
     nullptr,
     nullptr},
    {IolFormula::Holladay,
     "20.02",
     20,
     {"1.36", "1.03", "0.69", "0.36", "0.01", "-0.33", "-0.68", "-1.03", "-1.39"},
     nullptr,
     nullptr,
     nullptr},
    {IolFormula::HofferQ,
     "19.89",
     20,
     {"1.27", "0.94", "0.61", "0.27", "-0.07", "-0.42", "-0.77", "-1.13", "-1.48"},
     nullptr,
     nullptr,
     nullptr},
    {IolFormula::Haigis,
     "20.96",
     21,
     {"1.33", "1.00", "0.66", "0.32", "-0.03", "-0.37", "-0.73", "-1.09", "-1.45"},
     nullptr,
     nullptr,
     "a0 : 1.526928"},
};

}  // namespace calc::worked
