#pragma once

// The upgrade command set: a 16-byte command header, an optional argument block and data,
// answered by a 16-byte response header and optional response data, each piece one
// transport packet.

#include <cstdint>

namespace burnlet {

struct upg_device;

enum upg_cmd_code : uint8_t {
    UPG_CMD_GET_HWINFO = 0x00,
    UPG_CMD_WRITE = 0x02,
    UPG_CMD_READ = 0x03,
    UPG_CMD_EXEC = 0x04,
    UPG_CMD_RUN_SHELL_STR = 0x05,
    UPG_CMD_SET_UPG_CFG = 0x0A,
    UPG_CMD_SET_UPG_END = 0x0B,
    UPG_CMD_GET_LOG_SIZE = 0x0C,
    UPG_CMD_GET_LOG_DATA = 0x0D,
    UPG_CMD_SET_FWC_META = 0x10,
    UPG_CMD_GET_BLOCK_SIZE = 0x11,
    UPG_CMD_SEND_FWC_DATA = 0x12,
    UPG_CMD_GET_FWC_CRC = 0x13,
    UPG_CMD_GET_FWC_BURN_RESULT = 0x14,
    UPG_CMD_GET_FWC_RUN_RESULT = 0x15,
    UPG_CMD_SET_UART_ARGS = 0x19,
};

constexpr int UPG_HWINFO_SIZE = 108;
constexpr int UPG_CFG_SIZE = 32;
constexpr int FWC_META_SIZE = 512;
constexpr int UPG_RESP_HEADER_SIZE = 16;

struct upg_hwinfo {
    uint8_t bytes[UPG_HWINFO_SIZE];

    bool valid() const;
    uint8_t stage() const { return bytes[40]; }
    uint8_t flags() const { return bytes[41]; }
    uint8_t boot_dev1() const { return bytes[42]; }
    uint8_t boot_dev2() const { return bytes[43]; }
};

struct upg_cfg {
    uint8_t bytes[UPG_CFG_SIZE];
};

void aicupg_app_proto_init();
void aicupg_app_proto_exit();

int aicupg_cmd_get_hwinfo(upg_device *dev, upg_hwinfo *hwinfo);
int aicupg_cmd_write(upg_device *dev, uint32_t address, const uint8_t *data, uint32_t length);
int aicupg_cmd_read(upg_device *dev, uint32_t address, uint8_t *data, uint32_t length);
int aicupg_cmd_exec(upg_device *dev, uint32_t address);
int aicupg_cmd_run_shell_str_ext(upg_device *dev, const char *text, uint32_t length, bool with_status);
int aicupg_cmd_run_shell_str(upg_device *dev, const char *text, uint32_t length);
int aicupg_cmd_set_upg_cfg(upg_device *dev, const upg_cfg *cfg);
int aicupg_cmd_set_upg_end(upg_device *dev, const upg_cfg *cfg);
int aicupg_cmd_get_log_size(upg_device *dev);
int aicupg_cmd_get_log_data(upg_device *dev, uint8_t *buffer, uint32_t size);
int aicupg_cmd_set_fwc_meta(upg_device *dev, const uint8_t *meta);
int aicupg_cmd_get_block_size(upg_device *dev);
int aicupg_cmd_send_fwc_data_start(upg_device *dev, uint32_t total_length);
int aicupg_cmd_send_fwc_data_update(upg_device *dev, const uint8_t *data, uint32_t length);
int aicupg_cmd_send_fwc_data_final(upg_device *dev);
int aicupg_cmd_get_fwc_crc(upg_device *dev, uint32_t *crc);
int aicupg_cmd_get_fwc_burn_result(upg_device *dev, uint32_t *result);
int aicupg_cmd_get_fwc_run_result(upg_device *dev, uint32_t *result);
int aicupg_cmd_set_uart_args(upg_device *dev, uint32_t baudrate);

} // namespace burnlet
