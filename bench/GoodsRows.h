#pragma once

#include <string>
#include <vector>

#include "domain/TGoods.h"

namespace vbench {

// A goods list of `count` rows as the goods page lists them, for the prints of a large list.
inline std::vector<viGoodsInfo> LargeGoodsList(int count) {
  std::vector<viGoodsInfo> goods(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    viGoodsInfo& item = goods[static_cast<size_t>(i)];
    item.id = i + 1;
    item.T_Code = "G" + std::to_string(100000 + i);
    item.GoodsName = "测试货品" + std::to_string(i);
    item.GoodsSpecial = "规格" + std::to_string(i % 37);
    item.CategoryName = "类别" + std::to_string(i % 50);
    item.GoodsUnit = "个";
    item.Storage = i % 200 - 20;
    item.GoodsPrice = 0.5 + i % 13;
  }
  return goods;
}

}  // namespace vbench
