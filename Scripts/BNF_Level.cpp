/*
 * Builds a level that is not started and has no content attached.
 */
#include "Scripts/BNF_Level.h"

BNF_Level::BNF_Level(int myType, int myWeekNumber) : weekNumber(myWeekNumber), type(myType) {
}
