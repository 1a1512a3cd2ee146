// The module's texts on its private heap, made at start-up and read by the information exports.
#pragma once

void CreateModuleTexts();   // after the heap exists; a failed copy falls back to the built-in text
