// Button captions that wrap onto further lines when they do not fit on one.
#pragma once

class QPushButton;

// From now on the button draws its caption word-wrapped and centred whenever the caption is
// wider than the button, as the runtime's buttons do; a caption that fits is drawn as before.
void wrapButtonCaption(QPushButton* button);
