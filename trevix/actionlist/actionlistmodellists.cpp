#include "actionlist/actionlistmodellists.h"

#include "devicemodels/devicemodelrecord.h"

// The lists are the model record's (devicemodels/modellists.cpp), as they stand: a model may
// stand twice and two keys end with a blank.
ActionListModelLists ActionListModelLists::make()
{
    ActionListModelLists lists;
    lists.modelListA = DeviceModelRecords::keysListed(ModelList::ActionListGroupA);
    lists.modelListB = DeviceModelRecords::keysListed(ModelList::ActionListGroupB);
    lists.modelListC = DeviceModelRecords::keysListed(ModelList::ActionListGroupC);
    lists.modelListD = DeviceModelRecords::keysListed(ModelList::ActionListGroupD);
    lists.modelListE = DeviceModelRecords::keysListed(ModelList::ActionListGroupE);
    lists.modelListAll = lists.modelListA + lists.modelListB + lists.modelListC + lists.modelListD;
    return lists;
}
