// core/texts.cpp - the one table of the texts the program draws and says, in English, by name.
//
// Each English text is marked N_ (a counted one NP_) so that xgettext finds it (scripts/make-pot.sh): the catalogue
// template of the language packs comes from this table alone. room and fill are for
// gloomfen-tool lint, which checks that a translation fits where the text is drawn.
#include "core/texts.h"

#include "core/language.h"

#define N_(text) text
#define NP_(singular, plural) singular, plural

const TextEntry kTexts[int(Text::count)] = {
    {N_("Loading %s"), 40, 32, true},                                   // loadingTitle
    {N_("Time: %1$s:%2$s:%3$s   Date: %4$s-%5$s-%6$s"), 40, 14, true},  // loadingClock
    {N_("FontLoad    : "), 30, 0, true},                                // loadingFont
    {N_("SetupPalette: "), 30, 0, true},                                // loadingPalette
    {N_("InitVars    : "), 30, 0, true},                                // loadingVars
    {N_("LoadTiles   : "), 30, 0, true},                                // loadingTiles
    {N_("LoadMap     : "), 30, 0, true},                                // loadingMap
    {N_("Load MIDIs  : "), 30, 0, true},                                // loadingSongs
    {N_("Done!"), 10, 0, true},                                         // loadingDone
    {N_("Gloomfen is Loaded!"), 40, 0, true},                           // loadingLoaded
    {N_("Press Any key to Continue..."), 40, 0, true},                  // loadingPressKey
    {N_("Error: Failed to load '%s'!"), 40, 12, true},                  // songFailed
    {N_("Error in FONTDATA.DAT"), 80, 0, true},                         // fontError1
    {N_("This could be the result of unauthorized tampering with the file."), 80, 0,
     true},  // fontError2
    {N_("To fix: edit FONTDATA.DAT; make sure only 1's, 0's, and commas are there."), 80, 0,
     true},  // fontError3
    {N_("Program will now continue, but may exhibit erratic behavior..."), 80, 0,
     true},                                                               // fontError4
    {N_("The Gloomfen Team presents"), 47, 0, false},                     // titlePresenter
    {N_("New Game"), 21, 0, false},                                       // titleNewGame
    {N_("Load Game"), 21, 0, false},                                      // titleLoadGame
    {N_("Help/Info"), 21, 0, false},                                      // titleHelp
    {N_("Quit"), 21, 0, false},                                           // titleQuit
    {N_("ENTER YOUR NAME,WARRIOR."), 31, 0, false},                       // namePrompt
    {N_("(Dont use Scandinavian signs,"), 31, 0, false},                  // nameRule1
    {N_(" and maximal 13 letters.)"), 31, 0, false},                      // nameRule2
    {N_("Name"), 5, 0, false},                                            // nameLabel
    {N_("Do you wish to read Help Info.  Y/N"), 50, 0, false},            // helpQuestion
    {N_("Game Made By:"), 53, 0, false},                                  // credits1
    {N_("Graphichs/Maps Made by:"), 53, 0, false},                        // credits2
    {N_("Scripts/Story Made By:"), 53, 0, false},                         // credits3
    {N_("Special Thanks to:"), 53, 0, false},                             // credits4
    {N_("Everyone who played the early versions,"), 53, 0, false},        // credits5
    {N_("the testers who walked every map,"), 53, 0, false},              // credits6
    {N_("the makers of free music software,"), 53, 0, false},             // credits7
    {N_("and you, for reading this far."), 53, 0, false},                 // credits8
    {N_("Made with care by the Gloomfen team."), 53, 0, false},           // credits9
    {N_("Write to us: team@gloomfen.invalid"), 53, 0, false},             // credits10
    {N_("The Gloomfen Team"), 53, 0, false},                              // creditsTeam
    {N_("Inventory"), 10, 0, false},                                      // menuInventory
    {N_("Status"), 10, 0, false},                                         // menuStatus
    {N_("Save Game"), 10, 0, false},                                      // menuSave
    {N_("Quit"), 10, 0, false},                                           // menuQuit
    {N_("Name: %s"), 23, 13, false},                                      // panelName
    {N_("Hp:%s/%s"), 15, 6, false},                                       // panelHitPoints
    {N_("Poisoned!"), 19, 0, false},                                      // panelPoisoned
    {N_("Really Quit ? Y/N"), 23, 0, false},                              // quitQuestion
    {N_("Status / Weapons"), 49, 0, false},                               // statusTitle
    {N_("Name: %s"), 50, 13, false},                                      // statusName
    {N_("Hit Points:%s/%s"), 50, 6, false},                               // statusHitPoints
    {N_("Gold:%s"), 50, 5, false},                                        // statusGold
    {N_("Weapon:%s + %s"), 50, 14, false},                                // statusWeapon
    {N_("Armour:%s + %s"), 50, 14, false},                                // statusArmour
    {N_("Total Attack Skill:%s"), 34, 3, false},                          // statusAttack
    {N_("Total Defence Skill:%s"), 34, 3, false},                         // statusDefence
    {N_("Scalps:%s"), 15, 3, false},                                      // statusScalps
    {N_("Potions/Herbs"), 35, 0, false},                                  // inventoryPotions
    {N_("Items"), 14, 0, false},                                          // inventoryItems
    {N_("# Ring Of Fire"), 18, 0, false},                                 // itemRingOfFire
    {N_("# Golden Diadem"), 18, 0, false},                                // itemGoldenDiadem
    {N_("# Black Amulett"), 18, 0, false},                                // itemBlackAmulet
    {N_("# Elf Ring"), 18, 0, false},                                     // itemElfRing
    {N_("# Dragon Spear"), 18, 0, false},                                 // itemDragonSpear
    {N_("Full Potions: %s"), 25, 3, false},                               // countFull
    {N_("Half Potions: %s"), 25, 3, false},                               // countSmall
    {N_("Poison Antidote: %s"), 25, 3, false},                            // countAntidote
    {N_("Agility Potion: %s"), 25, 3, false},                             // countAgility
    {N_("A) Use Full Potion"), 28, 0, false},                             // useFull
    {N_("B) Use Small Potion"), 28, 0, false},                            // useSmall
    {N_("C) Use Poison Antidote"), 28, 0, false},                         // useAntidote
    {N_("D) Use Agility Potion"), 28, 0, false},                          // useAgility
    {N_("Must be Inside a Building to Save Game!"), 39, 0, false},        // saveOutside
    {N_("Game Saved!"), 26, 0, false},                                    // saveDone
    {N_("Save failed!"), 26, 0, false},                                   // saveFailed
    {N_("No saved game found."), 30, 0, false},                           // loadMissing
    {N_("Saved game unreadable."), 31, 0, false},                         // loadUnreadable
    {N_("Saved game is damaged."), 31, 0, false},                         // loadDamaged
    {N_(" Gold:%s"), 36, 5, false},                                       // shopGold
    {N_(" E) Nothing Please "), 36, 0, false},                            // shopNothing
    {N_(" Not Enough Money "), 36, 0, false},                             // shopTooPoor
    {N_(" A) Full Potion  -50 gold"), 36, 0, false},                      // shopFull
    {N_(" B) Small Potion  -10 gold"), 36, 0, false},                     // shopSmall
    {N_(" C) Poison Antidote  -20 gold"), 36, 0, false},                  // shopAntidote
    {N_(" D) Agility Potion  -25 gold "), 36, 0, false},                  // shopAgility
    {N_(" You Bought a Full Potion"), 36, 0, false},                      // boughtFull
    {N_(" You Bought a Small Potion"), 36, 0, false},                     // boughtSmall
    {N_(" You Bought a Poison Antidote"), 36, 0, false},                  // boughtAntidote
    {N_(" You Bought a Agility Potion "), 36, 0, false},                  // boughtAgility
    {N_(" A) Broad Sword  (+2)  -200 gold"), 36, 0, false},               // shopBroadSword
    {N_(" B) Long Sword   (+3)  -400 gold"), 36, 0, false},               // shopLongSword
    {N_(" C) Battle Axe   (+4)  -500 gold"), 36, 0, false},               // shopBattleAxe
    {N_(" D) Elf Sword    (+6)  -1000 gold"), 36, 0, false},              // shopElfSword
    {N_(" You Bought a Broad Sword"), 36, 0, false},                      // boughtBroadSword
    {N_(" You Bought a Long Sword"), 36, 0, false},                       // boughtLongSword
    {N_(" You Bought a Battle Axe"), 36, 0, false},                       // boughtBattleAxe
    {N_(" You Bought a Elf Sword"), 36, 0, false},                        // boughtElfSword
    {N_(" A) Leather Cloak (+2)  -150 gold"), 36, 0, false},              // shopLeatherCloak
    {N_(" B) Ring Mail     (+3)  -350 gold"), 36, 0, false},              // shopRingMail
    {N_(" C) Plate Mail    (+4)  -450 gold"), 36, 0, false},              // shopPlateMail
    {N_(" D) Bear Cloak    (+6)  -900 gold"), 36, 0, false},              // shopBearCloak
    {N_(" You Bought a Leather Cloak"), 36, 0, false},                    // boughtLeatherCloak
    {N_(" You Bought a Ring Mail"), 36, 0, false},                        // boughtRingMail
    {N_(" You Bought a Plate Mail"), 36, 0, false},                       // boughtPlateMail
    {N_(" You Bought a Bear Cloak"), 36, 0, false},                       // boughtBearCloak
    {N_("      The Lonely Souls Inn"), 36, 0, false},                     // innTitle
    {N_(" Do you want to stay for a night?"), 36, 0, false},              // innQuestion
    {N_(" Price: %s gold"), 36, 2, false},                                // innPrice
    {N_(" Y/N "), 36, 0, false},                                          // innKeys
    {N_("Thank's.Enjoy your sleep."), 36, 0, false},                      // innSlept
    {N_("Sorry,not enough Gold!"), 36, 0, false},                         // innTooPoor
    {N_("Dagger"), 13, 0, false},                                         // nameDagger
    {N_("Cloth"), 13, 0, false},                                          // nameCloth
    {N_("Broad Sword"), 13, 0, false},                                    // nameBroadSword
    {N_("Long Sword"), 13, 0, false},                                     // nameLongSword
    {N_("Battle Axe"), 13, 0, false},                                     // nameBattleAxe
    {N_("Elf Sword"), 13, 0, false},                                      // nameElfSword
    {N_("Leather Cloak"), 13, 0, false},                                  // nameLeatherCloak
    {N_("Ring Mail"), 13, 0, false},                                      // nameRingMail
    {N_("Plate Mail"), 13, 0, false},                                     // namePlateMail
    {N_("Bear Cloak"), 13, 0, false},                                     // nameBearCloak
    {N_(" A BATTLE APPROCHES..."), 51, 0, false},                         // battleApproaches
    {N_("Your Status:"), 25, 0, false},                                   // battleStatus
    {N_("Hit Points:%s/%s"), 25, 6, false},                               // battleHitPoints
    {N_("Gold:%s"), 25, 5, false},                                        // battleGold
    {N_("Weapon:%s + %s"), 25, 14, false},                                // battleWeapon
    {N_("Armour:%s + %s"), 25, 14, false},                                // battleArmour
    {N_("Total Attack Skill:%s"), 25, 3, false},                          // battleAttack
    {N_("Total Defence Skill:%s"), 25, 3, false},                         // battleDefence
    {N_("A) Fight"), 25, 0, false},                                       // battleFight
    {N_("B) Run"), 25, 0, false},                                         // battleRun
    {N_("C) Use"), 25, 0, false},                                         // battleUse
    {N_("Enemy Rapport:"), 25, 0, false},                                 // battleEnemies
    {N_("Attack which enemy ?"), 25, 0, false},                           // battleTarget
    {N_("You hit %s,%s dmg."), 50, 20, false},                            // battleYouHit
    {N_("%s hit's you,%s dmg."), 50, 20, false},                          // battleHitsYou
    {N_("You got Poisoned !"), 50, 0, false},                             // battlePoisoned
    {N_("Poison hurts you for %s dmg."), 50, 3, false},                   // battlePoisonHurts
    {N_("You run away!"), 37, 0, false},                                  // battleRanAway
    {N_("You failed runing away!"), 37, 0, false},                        // battleRunFailed
    {N_("You slained your enemies!"), 37, 0, false},                      // battleWon
    {N_("You get %s Gold coins."), 37, 5, false},                         // battleGoldWon
    {N_("You have been defeated"), 25, 0, false},                         // defeatTitle
    {N_("Press any key to Continue."), 50, 0, false},                     // defeatPressKey
    {N_("deleted %s"), 0, 1, false},                                      // sayDeleted
    {N_("%1$s. Hit points %2$s of %3$s. Gold %4$s. %5$s"), 0, 0, false},  // sayState
    {N_("Poisoned."), 0, 0, false},                                       // sayPoisoned
    {N_("Not poisoned."), 0, 0, false},                                   // sayNotPoisoned
    {N_("%s falls"), 0, 0, false},                                        // sayFalls
    {N_("%s is down"), 0, 0, false},                                      // sayDown
    {N_("the warrior's house and the herbalist's shop"), 0, 0, false},    // placeHouse
    {N_("the smithy"), 0, 0, false},                                      // placeSmithy
    {N_("the farmhouse"), 0, 0, false},                                   // placeFarmhouse
    {N_("the armourer's hall"), 0, 0, false},                             // placeArmourer
    {N_("the fire-mage's tower"), 0, 0, false},                           // placeTower
    {N_("indoors"), 0, 0, false},                                         // placeIndoors
    {N_("The Lonely Souls Inn"), 0, 0, false},                            // placeInn
    {N_("the keep"), 0, 0, false},                                        // placeKeep
    {N_("the Lair"), 0, 0, false},                                        // placeLair
    {N_("A sign"), 0, 0, false},                                          // seeSign
    {N_("The clerk"), 0, 0, false},                                       // seeClerk
    {N_("A counter"), 0, 0, false},                                       // seeCounter
    {N_("A person"), 0, 0, false},                                        // seePerson
    {N_("The dragon"), 0, 0, false},                                      // seeDragon
    {N_("A door"), 0, 0, false},                                          // seeDoor
    {N_("A cave mouth"), 0, 0, false},                                    // seeCaveMouth
    {N_("The way out"), 0, 0, false},                                     // seeWayOut
    {N_("Water"), 0, 0, false},                                           // seeWater
    {N_("A tree"), 0, 0, false},                                          // seeTree
    {N_("A bush"), 0, 0, false},                                          // seeBush
    {N_("A rock"), 0, 0, false},                                          // seeRock
    {N_("A wall"), 0, 0, false},                                          // seeWall
    {N_("A window"), 0, 0, false},                                        // seeWindow
    {N_("A fireplace"), 0, 0, false},                                     // seeFireplace
    {N_("A bed"), 0, 0, false},                                           // seeBed
    {N_("A desk"), 0, 0, false},                                          // seeDesk
    {N_("A torch"), 0, 0, false},                                         // seeTorch
    {N_("A barrel"), 0, 0, false},                                        // seeBarrel
    {N_("A table"), 0, 0, false},                                         // seeTable
    {N_("A shelf"), 0, 0, false},                                         // seeShelf
    {N_("A hedge"), 0, 0, false},                                         // seeHedge
    {N_("Darkness"), 0, 0, false},                                        // seeDarkness
    // TRANSLATORS: F2, where am I: the area, the cell's column and row, and "facing north".
    {N_("%1$s, column %2$s, row %3$s, %4$s"), 0, 0, false},  // wayWhere
    // TRANSLATORS: the way the player faces, the last part of F2's words.
    {N_("facing north"), 0, 0, false},  // facingNorth
    {N_("facing south"), 0, 0, false},  // facingSouth
    {N_("facing east"), 0, 0, false},   // facingEast
    {N_("facing west"), 0, 0, false},   // facingWest
    // TRANSLATORS: the way to a thing from the player, after its steps: "3 steps north".
    {N_("north"), 0, 0, false},  // towardNorth
    {N_("south"), 0, 0, false},  // towardSouth
    {N_("east"), 0, 0, false},   // towardEast
    {N_("west"), 0, 0, false},   // towardWest
    // TRANSLATORS: "3 steps north" (the first way, counted), a count and the second way: "2 east".
    {N_("%1$s, %2$s %3$s"), 0, 0, false},  // wayAcross
    {N_("here"), 0, 0, false},             // wayHere
    // TRANSLATORS: F3, look around: the number to choose it by, the thing, and where it is.
    {N_("%1$s: %2$s %3$s"), 0, 0, false},                          // waySight
    {N_("the way to %s"), 0, 0, false},                            // wayToArea
    {N_("Open ground"), 0, 0, false},                              // wayOpenGround
    {N_("Nothing to walk to in view"), 0, 0, false},               // wayNothingInView
    {N_("Nothing of number %s; look around first"), 0, 0, false},  // wayNoNumber
    {N_("Nothing to walk to; look around first"), 0, 0, false},    // wayNothingChosen
    {N_("Walking to %s"), 0, 0, false},                            // wayWalking
    {N_("No way on to %s"), 0, 0, false},                          // wayNoWayOn
    {N_("Something is in the way"), 0, 0, false},                  // wayInTheWay
    {N_("Arrived: %s"), 0, 0, false},                              // wayArrived
    {N_("a door"), 0, 0, false},                                   // sightDoor
    {N_("a cave mouth"), 0, 0, false},                             // sightCaveMouth
    {N_("the way out"), 0, 0, false},                              // sightWayOut
    {N_("a sign"), 0, 0, false},                                   // sightSign
    {N_("the clerk"), 0, 0, false},                                // sightClerk
    {N_("a counter"), 0, 0, false},                                // sightCounter
    {N_("a person"), 0, 0, false},                                 // sightPerson
    {N_("the dragon"), 0, 0, false},                               // sightDragon
    {N_("the herbalist's counter"), 0, 0, false},                  // counterHerbalist
    {N_("the smith's counter"), 0, 0, false},                      // counterSmith
    {N_("the armourer's counter"), 0, 0, false},                   // counterArmourer
    {N_("the innkeeper's counter"), 0, 0, false},                  // counterInnkeeper
    {N_("Healed by %1$s, hit points %2$s of %3$s"), 0, 0, false},  // drankHealed
    {N_("Already at full hit points"), 0, 0, false},               // drankFull
    {N_("Cured of the poison"), 0, 0, false},                      // drankCured
    {N_("Not poisoned: nothing cured"), 0, 0, false},              // drankNotPoisoned
    {N_("Agility: the next run away gets away"), 0, 0, false},     // drankAgility
};

const CountedEntry kCountedTexts[int(Counted::count)] = {
    // TRANSLATORS: the count of steps and the way (the words of "north" and its kin).
    {NP_("%s step %s", "%s steps %s")},  // steps: the count and a direction
};

std::string gameText(Text id) { return translated(kTexts[int(id)].english); }

std::string gameText(Text id, const std::vector<std::string>& values) {
    return fillText(gameText(id), values);
}

std::string countedText(Counted id, unsigned long n, const std::vector<std::string>& values) {
    const CountedEntry& entry = kCountedTexts[int(id)];
    return fillText(translatedPlural(entry.singular, entry.plural, n), values);
}

const char* englishText(Text id) { return kTexts[int(id)].english; }
