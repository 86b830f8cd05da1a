#pragma once

#include <QByteArray>
#include <QSize>

// A small animated GIF for tests: `frames` frames of `frame` pixels each (at the
// top left corner, each in its own colour) on a logical screen of `screen`.
QByteArray MakeAnimatedGif(QSize screen, QSize frame, int frames);
