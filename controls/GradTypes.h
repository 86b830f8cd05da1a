#pragma once

// The gradient button's enumerations, in the order its forms store them.

enum TGradientStyle { gsHorizontal, gsVertical, gsElliptic, gsRectangle, gsVertCenter, gsHorizCenter };

enum TTextStyle { tsNormal, tsRaised, tsInset };

enum TShadeType { stLight, stHeavy };

enum TJustification { jLeft, jCenter, jRight };

// Scoped because its members carry no prefix of their own.
enum class TPreset { None, GoldCoast, LimeBox, Aluminum, SunRise, BrassedOff };
