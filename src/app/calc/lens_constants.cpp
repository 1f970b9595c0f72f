// Lens-constant relations of the main window: the derived boxes of each lens frame.
#include "calc/lens_constants.h"
#include "app/frm_patn.h"
#include "app/gen_module.h"

namespace {

// Writes the surgeon factor and ACD-constant derived from a frame's A-constant, or empties the
// frame's three boxes when the A-constant is out of the lens type's range.
void deriveLensConstants(calc::LensType lens, TextBox& aConstant, TextBox& acdConstant,
                         TextBox& surgeonFactor, TextBox& firstEmptied, TextBox& secondEmptied) {
  const double a = mGet_Double(aConstant.Text());
  if (auto derived = calc::derivedConstantTexts(lens, a)) {
    surgeonFactor.setText(derived->surgeonFactor);
    acdConstant.setText(derived->acdConstant);
  } else {
    aConstant.setText({});
    firstEmptied.setText({});
    secondEmptied.setText({});
  }
}

}  // namespace

void frmPatn::acdconst() {
  // PC-IOL: A 10, ACD 11, SF 12, emptied 10, 11, 12. AC-IOL: A 15, ACD 14, SF 13, emptied 15,
  // 13, 14.
  deriveLensConstants(calc::LensType::PcIol, txtFld[Fld::PcAConstant], txtFld[Fld::PcAcdConstant],
                      txtFld[Fld::PcSurgeonFactor], txtFld[Fld::PcAcdConstant],
                      txtFld[Fld::PcSurgeonFactor]);
  deriveLensConstants(calc::LensType::AcIol, txtFld[Fld::AcAConstant], txtFld[Fld::AcAcdConstant],
                      txtFld[Fld::AcSurgeonFactor], txtFld[Fld::AcSurgeonFactor],
                      txtFld[Fld::AcAcdConstant]);
}

void frmPatn::const1() {
  const double sf = mGet_Double(txtFld[Fld::PcSurgeonFactor].Text());
  if (auto aConstant = calc::aConstantTextOfSurgeonFactor(sf)) {
    txtFld[Fld::PcAConstant].setText(*aConstant);
    acdconst();
  }
}
