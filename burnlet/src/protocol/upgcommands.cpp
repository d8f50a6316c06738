// The upgrade commands, each a short series of transport packets.
#include "protocol/upgcommands.h"

#include "log/aicupglog.h"
#include "usb/upgdevice.h"

#include <aiccommandheader.h>
#include <aiclittleendian.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace burnlet {

namespace {

bool g_fwc_meta_sent = false;
int g_uart_args_pause_ms = 1000;

constexpr int kHeaderSize = static_cast<int>(AicCommandHeader::kSize);

struct resp_header {
    uint8_t bytes[UPG_RESP_HEADER_SIZE] = {};
    uint8_t status() const { return bytes[7]; }
    uint32_t length() const { return AicLittleEndian::read32(bytes + 8); }
};

// Sends the command header; the count the transport moved (16 on success).
int send_header(upg_device *dev, uint8_t code, uint32_t length)
{
    const auto header = AicCommandHeader::build(code, length);
    return aicupg_trans_send_pkt(dev, header.data(), kHeaderSize);
}

// The header of a command; false after its message under the caller's place.
bool send_command(upg_device *dev, uint8_t code, uint32_t length, const char *place, int level = LOG_ERR)
{
    const int rc = send_header(dev, code, length);
    if (rc == kHeaderSize)
        return true;
    aicupg_log_msg(level, place, __LINE__, "Send command failed. ret = %d, siz = %d", rc, kHeaderSize);
    return false;
}

int send_u32(upg_device *dev, uint32_t value)
{
    uint8_t bytes[4];
    AicLittleEndian::write32(bytes, value);
    return aicupg_trans_send_pkt(dev, bytes, 4);
}

int recv_resp(upg_device *dev, resp_header *resp)
{
    return aicupg_trans_recv_pkt(dev, resp->bytes, UPG_RESP_HEADER_SIZE);
}

// The response header; false after "Read RESP failed." under the caller's place.
bool read_resp(upg_device *dev, resp_header *resp, const char *place)
{
    const int rc = recv_resp(dev, resp);
    if (rc == UPG_RESP_HEADER_SIZE)
        return true;
    pr_err_at(place, "Read RESP failed. ret = %d, siz = %d", rc, UPG_RESP_HEADER_SIZE);
    return false;
}

// A response header with status 0; false after the caller's status message.
bool read_ok_resp(upg_device *dev, const char *place, const char *status_message = "RESP status is not ok.")
{
    resp_header resp;
    if (!read_resp(dev, &resp, place))
        return false;
    if (resp.status() == 0)
        return true;
    pr_err_at(place, "%s", status_message);
    return false;
}

// Data cut into full packets of the write packet size and one remainder packet.
bool send_data(upg_device *dev, const uint8_t *data, uint32_t length, const char *place)
{
    uint32_t sent = 0;
    while (sent < length) {
        const uint32_t size = std::min<uint32_t>(length - sent, static_cast<uint32_t>(aicupg_get_trans_pkt_wsize()));
        const int rc = aicupg_trans_send_pkt(dev, data + sent, static_cast<int>(size));
        if (rc != static_cast<int>(size)) {
            pr_err_at(place, "Send out data length is not expected. ret = %d", rc);
            return false;
        }
        sent += size;
    }
    return true;
}

bool recv_data(upg_device *dev, uint8_t *data, uint32_t length, const char *place)
{
    uint32_t got = 0;
    while (got < length) {
        const uint32_t size = std::min<uint32_t>(length - got, static_cast<uint32_t>(aicupg_get_trans_pkt_rsize()));
        const int rc = aicupg_trans_recv_pkt(dev, data + got, static_cast<int>(size));
        if (rc != static_cast<int>(size)) {
            pr_err_at(place, "Recv data length is not expected. ret = %d", rc);
            return false;
        }
        got += size;
    }
    return true;
}

// A command whose answer is a header announcing 4 bytes and then the value (0x0C, 0x11).
int query_value(upg_device *dev, uint8_t code, const char *place, const char *read_failed)
{
    resp_header resp;
    if (!send_command(dev, code, 0, place) || !read_resp(dev, &resp, place))
        return -1;
    if (resp.length() != 4) {
        pr_err_at(place, "RESP datga length is not expected. ret = %d", UPG_RESP_HEADER_SIZE);
        return -1;
    }
    uint8_t value[4];
    if (aicupg_trans_recv_pkt(dev, value, 4) != 4) {
        pr_err_at(place, "%s", read_failed);
        return -1;
    }
    return static_cast<int>(AicLittleEndian::read32(value));
}

// A component query (0x13, 0x14, 0x15): header announcing 4 bytes, then the value.
int query_fwc_value(upg_device *dev, uint8_t code, uint32_t *value, const char *place)
{
    pr_debug_at(place, "%s", place);
    if (value)
        *value = 0;
    if (!dev || !value) {
        pr_err_at(place, "Invalid parameter.");
        return -3;
    }
    if (!g_fwc_meta_sent) {
        pr_err_at(place, "FWC Meta is not sent.");
        return -4;
    }
    int rc = send_header(dev, code, 0);
    if (rc != kHeaderSize) {
        pr_err_at(place, "Send command failed. ret = %d", rc);
        pr_err_at(place, "Send command failed. ret = %d, siz = %d", rc, kHeaderSize);
        return -1;
    }
    resp_header resp;
    rc = recv_resp(dev, &resp);
    if (rc != UPG_RESP_HEADER_SIZE) {
        pr_err_at(place, "Recv resp failed, expect %d, got %d", UPG_RESP_HEADER_SIZE, rc);
        return -1;
    }
    if (resp.length() != 4) {
        pr_err_at(place, "RESP data length is not 4, got %d", static_cast<int>(resp.length()));
        return -1;
    }
    uint8_t bytes[4];
    rc = aicupg_trans_recv_pkt(dev, bytes, 4);
    if (rc != 4) {
        if (code == UPG_CMD_GET_FWC_CRC)
            pr_err_at(place, "Recv CRC failed, expect 4, got %d", rc);
        else
            pr_err_at(place, "Recv Result failed, expect 4, got %d", rc);
        return -1;
    }
    *value = AicLittleEndian::read32(bytes);
    return 0;
}

// A command that sends the number 32 and a 32-byte record (0x0A, 0x0B).
int send_cfg_record(upg_device *dev, uint8_t code, const upg_cfg *cfg, const char *place)
{
    if (!send_command(dev, code, 4 + UPG_CFG_SIZE, place))
        return -1;
    if (send_u32(dev, UPG_CFG_SIZE) != 4) {
        pr_err_at(place, "Send args failed.");
        return -1;
    }
    if (aicupg_trans_send_pkt(dev, cfg->bytes, UPG_CFG_SIZE) != UPG_CFG_SIZE) {
        pr_err_at(place, "Send data failed.");
        return -1;
    }
    return read_ok_resp(dev, place) ? 0 : -1;
}

// Reads a status-checked answer of exactly the requested length (0x03, 0x0D).
int read_answer(upg_device *dev, uint8_t *data, uint32_t length, const char *place)
{
    resp_header resp;
    if (!read_resp(dev, &resp, place))
        return -1;
    if (resp.status() != 0) {
        pr_err_at(place, "RESP status is not ok.");
        return -1;
    }
    if (resp.length() != length) {
        pr_err_at(place, "RESP data length is not matched.");
        return -1;
    }
    return recv_data(dev, data, length, place) ? static_cast<int>(length) : -1;
}

} // namespace

bool upg_hwinfo::valid() const
{
    return std::memcmp(bytes, "HWINFO", 6) == 0;
}

void aicupg_app_proto_init()
{
    g_fwc_meta_sent = false;
}

void aicupg_app_proto_exit()
{
    g_fwc_meta_sent = false;
}

int aicupg_cmd_get_hwinfo(upg_device *dev, upg_hwinfo *hwinfo)
{
    // The image upgrade polls with this command: a failed header is only a debug line.
    resp_header resp;
    if (!send_command(dev, UPG_CMD_GET_HWINFO, 0, __func__, LOG_DEBUG) || !read_resp(dev, &resp, __func__))
        return -1;
    if (resp.length() != UPG_HWINFO_SIZE) {
        pr_err("RESP data is size is not correct.");
        return -1;
    }
    const int rc = aicupg_trans_recv_pkt(dev, hwinfo->bytes, UPG_HWINFO_SIZE);
    if (rc != UPG_HWINFO_SIZE) {
        pr_err("Read data failed. ret = %d, siz = %d", rc, UPG_HWINFO_SIZE);
        return -1;
    }
    return 0;
}

int aicupg_cmd_write(upg_device *dev, uint32_t address, const uint8_t *data, uint32_t length)
{
    if (!send_command(dev, UPG_CMD_WRITE, length + 8, __func__))
        return -1;
    uint8_t args[8];
    AicLittleEndian::write32(args, address);
    AicLittleEndian::write32(args + 4, length);
    const int rc = aicupg_trans_send_pkt(dev, args, 8);
    if (rc != 8) {
        pr_err("Send ARGS failed. ret = %d, siz = %d", rc, 8);
        return -1;
    }
    if (!send_data(dev, data, length, __func__) || !read_ok_resp(dev, __func__, "RESP status is not ok"))
        return -1;
    return static_cast<int>(length);
}

int aicupg_cmd_read(upg_device *dev, uint32_t address, uint8_t *data, uint32_t length)
{
    if (!send_command(dev, UPG_CMD_READ, 8, __func__))
        return -1;
    uint8_t args[8];
    AicLittleEndian::write32(args, address);
    AicLittleEndian::write32(args + 4, length);
    if (aicupg_trans_send_pkt(dev, args, 8) != 8) {
        pr_err("Send args failed.");
        return -1;
    }
    return read_answer(dev, data, length, __func__);
}

int aicupg_cmd_exec(upg_device *dev, uint32_t address)
{
    if (!send_command(dev, UPG_CMD_EXEC, 4, __func__))
        return -1;
    if (send_u32(dev, address) != 4)
        return -1;
    resp_header resp;
    if (recv_resp(dev, &resp) != UPG_RESP_HEADER_SIZE || resp.status() != 0)
        return -1;
    return 0;
}

int aicupg_cmd_run_shell_str_ext(upg_device *dev, const char *text, uint32_t length, bool with_status)
{
    if (length > static_cast<uint32_t>(aicupg_get_trans_pkt_wsize()))
        return -1;
    if (!send_command(dev, UPG_CMD_RUN_SHELL_STR, length + 4, __func__))
        return -1;
    if (send_u32(dev, length) != 4)
        return -1;
    const auto *bytes = reinterpret_cast<const uint8_t *>(text);
    if (!with_status)
        return aicupg_trans_send_pkt_no_csw(dev, bytes, static_cast<int>(length)) == static_cast<int>(length) ? 0 : -1;
    if (aicupg_trans_send_pkt(dev, bytes, static_cast<int>(length)) != static_cast<int>(length))
        return -1;
    resp_header resp;
    if (recv_resp(dev, &resp) != UPG_RESP_HEADER_SIZE || resp.status() != 0)
        return -1;
    return 0;
}

int aicupg_cmd_run_shell_str(upg_device *dev, const char *text, uint32_t length)
{
    return aicupg_cmd_run_shell_str_ext(dev, text, length, true);
}

int aicupg_cmd_set_upg_cfg(upg_device *dev, const upg_cfg *cfg)
{
    return send_cfg_record(dev, UPG_CMD_SET_UPG_CFG, cfg, __func__);
}

int aicupg_cmd_set_upg_end(upg_device *dev, const upg_cfg *cfg)
{
    return send_cfg_record(dev, UPG_CMD_SET_UPG_END, cfg, __func__);
}

int aicupg_cmd_get_log_size(upg_device *dev)
{
    return query_value(dev, UPG_CMD_GET_LOG_SIZE, __func__, "Read log size failed.");
}

int aicupg_cmd_get_log_data(upg_device *dev, uint8_t *buffer, uint32_t size)
{
    if (!send_command(dev, UPG_CMD_GET_LOG_DATA, 4, __func__))
        return -1;
    if (send_u32(dev, size) != 4) {
        pr_err("Send args failed.");
        return -1;
    }
    return read_answer(dev, buffer, size, __func__);
}

int aicupg_cmd_set_fwc_meta(upg_device *dev, const uint8_t *meta)
{
    if (!send_command(dev, UPG_CMD_SET_FWC_META, FWC_META_SIZE, __func__))
        return -1;
    if (aicupg_trans_send_pkt(dev, meta, FWC_META_SIZE) != FWC_META_SIZE) {
        pr_err("Send data failed.");
        return -1;
    }
    if (!read_ok_resp(dev, __func__))
        return -1;
    g_fwc_meta_sent = true;
    return 0;
}

int aicupg_cmd_get_block_size(upg_device *dev)
{
    return query_value(dev, UPG_CMD_GET_BLOCK_SIZE, __func__, "Read block size failed.");
}

int aicupg_cmd_send_fwc_data_start(upg_device *dev, uint32_t total_length)
{
    pr_debug("%s, total length 0x%x", __func__, total_length);
    if (!g_fwc_meta_sent)
        return -4;
    if (!send_command(dev, UPG_CMD_SEND_FWC_DATA, total_length, __func__))
        return -1;
    return 0;
}

int aicupg_cmd_send_fwc_data_update(upg_device *dev, const uint8_t *data, uint32_t length)
{
    pr_debug("%s, data length 0x%x", __func__, length);
    if (!g_fwc_meta_sent)
        return -4;
    return send_data(dev, data, length, __func__) ? static_cast<int>(length) : -1;
}

int aicupg_cmd_send_fwc_data_final(upg_device *dev)
{
    pr_debug("%s", __func__);
    if (!dev) {
        pr_err("Invalid handle.");
        return -3;
    }
    if (!g_fwc_meta_sent) {
        pr_err("FWC Meta is not sent.");
        return -4;
    }
    resp_header resp;
    if (recv_resp(dev, &resp) != UPG_RESP_HEADER_SIZE) {
        pr_info("no resp");
        return -1;
    }
    if (resp.status() != 0) {
        pr_err("Recv resp status is not ok.");
        return -1;
    }
    return 0;
}

int aicupg_cmd_get_fwc_crc(upg_device *dev, uint32_t *crc)
{
    return query_fwc_value(dev, UPG_CMD_GET_FWC_CRC, crc, __func__);
}

int aicupg_cmd_get_fwc_burn_result(upg_device *dev, uint32_t *result)
{
    return query_fwc_value(dev, UPG_CMD_GET_FWC_BURN_RESULT, result, __func__);
}

int aicupg_cmd_get_fwc_run_result(upg_device *dev, uint32_t *result)
{
    return query_fwc_value(dev, UPG_CMD_GET_FWC_RUN_RESULT, result, __func__);
}

int aicupg_cmd_set_uart_args(upg_device *dev, uint32_t baudrate)
{
    if (!send_command(dev, UPG_CMD_SET_UART_ARGS, 4, __func__))
        return -1;
    if (send_u32(dev, baudrate) != 4) {
        pr_err("Send data failed.");
        return -1;
    }
    if (!read_ok_resp(dev, __func__))
        return -1;
    // The device switches its port after answering; give it time before the host does.
    std::this_thread::sleep_for(std::chrono::milliseconds(g_uart_args_pause_ms));
    return 0;
}

} // namespace burnlet
