// The VantaroTessel2E deliverable.
#include "app/gen_module.h"
#include "editions/edition_profile.h"

// Hands control to the shared Main with the 2.0E profile.
int main(int argc, char** argv) { return Main(profiles::VantaroTessel2E, argc, argv); }
