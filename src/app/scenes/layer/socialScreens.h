// The social screens in the registry: the chat page as the page of the chat tab ("chatLayer").
// Screens that open a private chat (the player card, the friends list) call openChatWith.
#pragma once

void registerSocialScreens();

// A new chat page on the private pane with the contact `idx` selected, made the main scene's current
// page with the chat tab. False (and a line) when the current scene is not the main scene.
bool openChatWith(long long idx);
