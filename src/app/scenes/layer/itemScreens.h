// The screens of the character and items: registered once by the shell.
#pragma once

void registerItemScreens();
