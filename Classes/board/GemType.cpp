/*
 * Walks a chain from its head, comparing column and row.
 */
#include "board/GemType.h"

bool chainContains(const Chain* chain, int col, int row) {
    for (const Chain* node = chain; node; node = node->next)
        if (node->col == col && node->row == row) return true;
    return false;
}
