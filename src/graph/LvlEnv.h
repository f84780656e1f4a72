#pragma once
// Level points and the level-point run of a playing item.
