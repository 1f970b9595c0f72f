// The VantaroTessel2D deliverable.
#include "app/gen_module.h"
#include "editions/edition_profile.h"

// Hands control to the shared Main with the 2.0D profile.
int main(int argc, char** argv) { return Main(profiles::VantaroTessel2D, argc, argv); }
