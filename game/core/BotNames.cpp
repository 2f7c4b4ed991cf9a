/*
 * Holds the bot nicknames in one constant table and hands out a reference to it, so callers share
 * the same storage and nothing is copied or built at run time. The views point at string literals,
 * which live as long as the program, so a name may be kept without copying its text.
 */
#include "core/BotNames.h"

namespace game {

// A name is identified by its position alone: inserting or removing one in the middle shifts the
// index of all that follow, while appending leaves the existing indices as they are.
const std::array<std::string_view, BotNames::kCount>& BotNames::All() {
  // The list and kCount have to change together. Too many names fail to compile, but too few
  // compile and leave empty views at the end. A view's size() counts bytes, not letters: "Снежок"
  // has 6 letters but takes 12 bytes in UTF-8.
  static constexpr std::array<std::string_view, kCount> kNames = {
    "Turbo Toast", "Captain Crumb", "Nitro Noodle", "sleepy otter", "Zoom Zoom", "Rocket Raccoon99",
    "mr. wiggles", "Lazy Lion", "Blaze", "Pixel Pirate", "Comet Kid", "grumpy goose", "Jet Lag",
    "Sir Spins-a-lot", "Moon Pie", "Waffle Wizard", "turbo_gran", "Sonic Snail", "Banana Split",
    "Quick Quokka", "Oz", "Lucky Duck", "Space Cadet", "Dizzy Dingo", "Fuzzy Pickle", "Major Tom",
    "Rusty Bolt", "Glitch", "Sparky", "Thunder Chicken", "Cosmic Carl", "Neon Ninja", "Sneaky Sloth",
    "Hot Sauce", "Cheddar", "Wobbly Jelly", "Mighty Mouse 2", "Fast & Curious", "Boom Boom", "Ziggy",
    "lolcat", "Noob Master", "PanCake King", "Salty Pretzel", "Orbit Otto", "xXSpeedXx", "Vroom",
    "Снежок", "Ace", "Wild Card", "Disco Duck", "Kiwi Kraken", "Bubble Tea", "Cloud Nine",
    "Goofy Gopher", "Tofu Tornado", "MegaByte", "Hamster Wheel", "404 Not Found", "Gravity Grace",
    "Chili Dog", "Cookie Monster", "Meteor Mia", "Doughnut", "Pogo", "ninja kitten", "Sunny Side Up",
    "Turnip Turbo", "Fluffy", "Jumpy Frog", "Lemon Drop", "Stardust", "Zany Zebra", "sir_honk",
    "Светлячок 7", "Popcorn", "Breezy", "Muffin Man", "Sprocket", "Burnout Betty", "Crash Test",
    "Velvet Viper", "Drift King", "Blue Shell", "Retro Rex", "Hiccup", "Nacho Average",
    "Clumsy Comet", "Taco Tuesday", "Wonky Donkey", "Lightning Lou", "Pickle Rick", "Bouncy Castle",
    "Zeppelin", "cheeky monkey", "Yolo Yak", "Toaster Pilot", "Saucy Sausage", "Mango Tango",
    "Jelly Bean", "Penguin Pete", "Don’t Blink", "Gummy Bear", "Space Potato", "Rolling Stone",
    "Hyper Hippo", "Sir Lancelot", "Frosty", "Karma", "Grumble", "Sprinkles", "Piccolo", "Dash",
    "Noodle Arms", "Flash Gordo", "Quantum Quail", "Rubber Duck", "Snack Attack", "Captain Obvious",
    "Meatball", "wasabi", "Lost Sock", "Couch Potato", "Bumblebee", "Ice Ice Baby", "Tiny Tim",
    "Big Cheese", "Hotshot", "I’m Late", "Pumpkin Spice", "Slowpoke", "Rocket Man", "Marshmallow",
    "Turbo Turtle", "Kettle Corn", "Cabbage Patch", "Spud", "Rascal", "Wiggly Worm", "Doodle",
    "Mr. Fox", "Hopscotch", "Zippy", "Jalapeno Popper", "Overdrive", "Bigfoot", "Smokey", "Cupcake",
    "Yeti Spaghetti", "Radish", "Cyclone", "Peanut", "Gizmo", "Twinkle Toes", "Boomerang",
    "Rock’n’Roll", "Sushi Roll", "Cannonball", "Wafflez", "Goober", "Hashtag", "Ludicrous Speed",
    "Pudding", "Echo", "Tater Tot", "Nimbus", "Mister Zoom", "Kablam", "Sleepy Joe"};
  return kNames;
}

}  // namespace game
