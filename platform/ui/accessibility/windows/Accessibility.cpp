#include "platform/ui/accessibility/Accessibility.h"

// Windows' screen readers read a program through UI Automation, which the platform does not offer yet.
void TAccessibility::Install(TApplication&, std::vector<std::string>) {}
