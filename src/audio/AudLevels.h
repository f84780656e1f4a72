#pragma once
// Level and pan arithmetic, item levels and slides, item fades and stepped level changes.
