/*
 * Sorts a basket's kind by what its members hold, by the store it belongs to and by its class. A
 * new kind needs a place in each of the three, and the weight kinds must agree between
 * IsWeightKind and GetCombClassify.
 */
#include "trading/baskets/basketstore/model/Basket.h"

namespace tt::baskets {

bool IsWeightKind(int kind)
{
    return kind == COMB_KIND_WEIGHT || kind == COMB_KIND_SYSTEM_WEIGHT || kind == COMB_KIND_LONG_SHORT_WEIGHT;
}

int CVQBasketStore::GetCombType(const VQCOMBHEAD& head)
{
    switch (head.kind) {
    case COMB_KIND_QUANTITY:
    case COMB_KIND_WEIGHT:
    case COMB_KIND_QUANTITY_PRICE:
    case COMB_KIND_LONG_SHORT_QUANTITY:
    case COMB_KIND_LONG_SHORT_WEIGHT: return COMB_TYPE_USER;
    case COMB_KIND_SYSTEM_QUANTITY:
    case COMB_KIND_SYSTEM_WEIGHT: return COMB_TYPE_SYSTEM;
    // A type of its own, for which BasketManager has no store, so its Store and Rows find nothing.
    case COMB_KIND_TYPE4: return COMB_TYPE_FOUR;
    default: return COMB_TYPE_NONE;
    }
}

int CVQBasketStore::GetCombClassify(const VQCOMBHEAD& head)
{
    switch (head.kind) {
    case COMB_KIND_QUANTITY:
    case COMB_KIND_SYSTEM_QUANTITY:
    case COMB_KIND_LONG_SHORT_QUANTITY: return COMB_CLASSIFY_QUANTITY;
    case COMB_KIND_WEIGHT:
    case COMB_KIND_SYSTEM_WEIGHT:
    case COMB_KIND_LONG_SHORT_WEIGHT: return COMB_CLASSIFY_WEIGHT;
    default: return COMB_CLASSIFY_NONE;
    }
}

}  // namespace tt::baskets
