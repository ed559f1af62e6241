// The save file: its format, writing, testing and reading.
#pragma once
