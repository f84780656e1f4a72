#pragma once
// Fader law: level to slider position and back.
