# SPDX-License-Identifier: GPL-3.0-or-later
# The account store with 10,000 accounts: reading and saving Accounts.dat, and every field of
# every position through the position index (beside a scan of the slots for comparison).
add_executable(store_bench ${CMAKE_CURRENT_SOURCE_DIR}/store_bench.cpp)
target_link_libraries(store_bench PRIVATE quillona_store benchmark::benchmark)
