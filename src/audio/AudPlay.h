#pragma once
// Playing an item, starting its channels together, and pausing, resuming and stopping it.
