/* The syntax of LDF files as an LALR automaton without actions. The reader of the files is
   written by hand (ldf_reader.cpp); this automaton only replays a file's tokens to tell what a
   syntax error expected, and how deep its stacks had to grow. */

%code requires {
namespace zorov_ldf {
struct SyntaxReplay;
}
}

%expect 0
%expect-rr 0
%define api.prefix {ldf}
%define api.pure full
%define api.value.type {int}
%define api.token.prefix {LDF_}
%define parse.error custom
%param {zorov_ldf::SyntaxReplay& replay}

%code {
#include "zorov/ldf/internal/ldf_syntax.h"
#include "zorov/ldf/syntax_error.h"

#define YYINITDEPTH zorov_ldf::kParserInitialDepth
#define YYMAXDEPTH zorov_ldf::parserMaxDepth()

using namespace zorov_ldf;

static int ldflex(int* value, SyntaxReplay& replay)
{
    *value = 0;
    return replay.next();
}

// Called only when the stacks cannot grow further.
static void ldferror(SyntaxReplay& replay, const char*)
{
    replay.overflowed = true;
}
}

%token TOKEN_LIN_description_file 258
%token TOKEN_LIN_protocol_version 259
%token TOKEN_LIN_language_version 260
%token TOKEN_LIN_speed 261
%token TOKEN_Nodes 262
%token TOKEN_Signals 263
%token TOKEN_Diagnostic_addresses 264
%token TOKEN_Diagnostic_Signals 265
%token TOKEN_Frames 266
%token TOKEN_Event_triggered_frames 267
%token TOKEN_Diagnostic_frames 268
%token TOKEN_Schedule_tables 269
%token TOKEN_delay 270
%token TOKEN_ms 271
%token TOKEN_Signal_groups 272
%token TOKEN_Signal_encoding_types 273
%token TOKEN_Signal_representations 274
%token TOKEN_real 275
%token TOKEN_integer 276
%token TOKEN_kbps 277
%token TOKEN_Master 278
%token TOKEN_Slaves 279
%token TOKEN_LBrace 280
%token TOKEN_RBrace 281
%token TOKEN_Colon 282
%token TOKEN_Semis 283
%token TOKEN_Equal 284
%token TOKEN_Comma 285
%token TOKEN_identifier 286
%token TOKEN_char_string 287
%token TOKEN_logical_value 288
%token TOKEN_physical_value 289
%token TOKEN_MasterReq 290
%token TOKEN_MasterReqB0 291
%token TOKEN_MasterReqB1 292
%token TOKEN_MasterReqB2 293
%token TOKEN_MasterReqB3 294
%token TOKEN_MasterReqB4 295
%token TOKEN_MasterReqB5 296
%token TOKEN_MasterReqB6 297
%token TOKEN_MasterReqB7 298
%token TOKEN_SlaveResp 299
%token TOKEN_SlaveRespB0 300
%token TOKEN_SlaveRespB1 301
%token TOKEN_SlaveRespB2 302
%token TOKEN_SlaveRespB3 303
%token TOKEN_SlaveRespB4 304
%token TOKEN_SlaveRespB5 305
%token TOKEN_SlaveRespB6 306
%token TOKEN_SlaveRespB7 307
%token TOKEN_Node_attributes 308
%token TOKEN_configured_NAD 309
%token TOKEN_response_error 310
%token TOKEN_diagnostic_class 311
%token TOKEN_product_id 312
%token TOKEN_composite 313
%token TOKEN_configuration 314
%token TOKEN_sporadic 315
%token TOKEN_LParenthesis 316
%token TOKEN_RParenthesis 317
%token TOKEN_LIN_protocol 318
%token TOKEN_P2_min 319
%token TOKEN_ST_min 320
%token TOKEN_configurable_frames 321
%token TOKEN_AssignFrameId 322
%token TOKEN_UnassignFrameId 323
%token TOKEN_AssignNAD 324
%token TOKEN_FreeFormat 325
%token TOKEN_dynamic_frames 326
%token TOKEN_bcd_value 327
%token TOKEN_ascii_value 328
%token TOKEN_unexpexted_char 329
%token TOKEN_bits 330
%token TOKEN_Percent 331
%token TOKEN_response_tolerance 332
%token TOKEN_wakeup_time 333
%token TOKEN_poweron_time 334
%token TOKEN_Channel_name 335
%token TOKEN_initial_NAD 336
%token TOKEN_N_Cr_timeout 337
%token TOKEN_N_As_timeout 338
%token TOKEN_fault_state_signals 339
%token TOKEN_ConditionalChangeNAD 340
%token TOKEN_DataDump 341
%token TOKEN_SaveConfiguration 342
%token TOKEN_AssignFrameIdRange 343
%token TOKEN_LDF_file_revision 344
%token TOKEN_LIN_sig_byte_order_big_endian 345
%token TOKEN_LIN_sig_byte_order_little_endian 346

%start NT_LIN_description_file

%%

NT_LIN_description_file:
    TOKEN_LIN_description_file TOKEN_Semis NT_protocol_version NT_language_version NT_file_parts_opt
    ;
NT_file_parts_opt:
    %empty
  | NT_file_parts
    ;
NT_file_parts:
    NT_file_part
  | NT_file_parts NT_file_part
    ;
NT_file_part:
    NT_header_item
  | NT_Node_def
  | NT_node_composition
  | NT_diag_addr
  | NT_signals_def
  | NT_diagnostic_signals
  | NT_dynamic_frames
  | NT_frames_def
  | NT_sporadic_frames
  | NT_event_triggered_frames_def
  | NT_diagnostic_frames
  | NT_node_attributes_def
  | NT_schedule_tables_def
  | NT_signal_groups
  | NT_signal_encoding_types
  | NT_signal_representations
    ;
NT_begin_Nodes: TOKEN_Nodes ;
NT_begin_composite: TOKEN_composite ;
NT_begin_Diagnostic_addresses:
    TOKEN_Diagnostic_addresses ;
NT_begin_Signals: TOKEN_Signals ;
NT_begin_Diagnostic_signals:
    TOKEN_Diagnostic_Signals ;
NT_begin_dynamic_frames: TOKEN_dynamic_frames ;
NT_begin_Frames: TOKEN_Frames ;
NT_begin_Sporadic_frames: TOKEN_sporadic ;
NT_begin_Event_triggered_frames:
    TOKEN_Event_triggered_frames ;
NT_begin_Diagnostic_frames:
    TOKEN_Diagnostic_frames ;
NT_begin_Node_attributes: TOKEN_Node_attributes ;
NT_begin_Schedule_tables: TOKEN_Schedule_tables ;
NT_begin_Signal_groups: TOKEN_Signal_groups ;
NT_begin_Signal_encoding_types:
    TOKEN_Signal_encoding_types ;
NT_begin_Signal_representations:
    TOKEN_Signal_representations ;
NT_protocol_version:
    TOKEN_LIN_protocol_version TOKEN_Equal NT_version_text TOKEN_Semis
    ;
NT_language_version:
    TOKEN_LIN_language_version TOKEN_Equal NT_version_text TOKEN_Semis
    ;
NT_version_text:
    TOKEN_char_string
  | TOKEN_real
    ;
NT_header_item:
    TOKEN_LIN_speed TOKEN_Equal NT_number TOKEN_kbps TOKEN_Semis
  | TOKEN_Channel_name TOKEN_Equal TOKEN_char_string TOKEN_Semis
  | TOKEN_LDF_file_revision TOKEN_Equal TOKEN_char_string TOKEN_Semis
  | TOKEN_LIN_sig_byte_order_big_endian TOKEN_Semis
  | TOKEN_LIN_sig_byte_order_little_endian TOKEN_Semis
    ;
NT_number:
    TOKEN_real
  | TOKEN_integer
    ;
NT_float_number:
    NT_number
    ;
NT_integer:
    TOKEN_integer
    ;
NT_integer64:
    TOKEN_integer
    ;
NT_Node_def:
    NT_begin_Nodes TOKEN_LBrace
    TOKEN_Master TOKEN_Colon NT_master_name TOKEN_Comma NT_float_number TOKEN_ms TOKEN_Comma NT_float_number TOKEN_ms
    NT_frame_factors_opt TOKEN_Semis
    TOKEN_Slaves TOKEN_Colon NT_slave_names TOKEN_Semis
    TOKEN_RBrace
    ;
NT_frame_factors_opt:
    %empty
  | TOKEN_Comma NT_number TOKEN_bits
  | TOKEN_Comma NT_number TOKEN_bits TOKEN_Comma NT_number TOKEN_Percent
    ;
NT_master_name:
    TOKEN_identifier
    ;
NT_slave_names:
    NT_slave_name
  | NT_slave_name TOKEN_Comma NT_slave_names
    ;
NT_slave_name:
    TOKEN_identifier
    ;
NT_node_ref:
    TOKEN_identifier
    ;
NT_node_composition:
    NT_begin_composite TOKEN_LBrace NT_configurations TOKEN_RBrace
    ;
NT_configurations:
    NT_configuration
  | NT_configuration NT_configurations
    ;
NT_configuration:
    TOKEN_configuration NT_configuration_name TOKEN_LBrace NT_composite_nodes TOKEN_RBrace
    ;
NT_configuration_name:
    TOKEN_identifier
    ;
NT_composite_nodes:
    NT_composite_node
  | NT_composite_node NT_composite_nodes
    ;
NT_composite_node:
    NT_node_ref TOKEN_LBrace NT_logical_nodes TOKEN_RBrace
    ;
NT_logical_nodes:
    NT_logical_node
  | NT_logical_node TOKEN_Comma NT_logical_nodes
    ;
NT_logical_node:
    TOKEN_identifier
    ;
NT_diag_addr:
    NT_begin_Diagnostic_addresses TOKEN_LBrace NT_diag_addrs TOKEN_RBrace
    ;
NT_diag_addrs:
    NT_diag_addr_entry
  | NT_diag_addr_entry NT_diag_addrs
    ;
NT_diag_addr_entry:
    TOKEN_identifier TOKEN_Colon NT_integer TOKEN_Semis
    ;
NT_signals_def:
    NT_begin_Signals TOKEN_LBrace NT_signals TOKEN_RBrace
    ;
NT_signals:
    NT_INNER_signal_def
  | NT_INNER_signal_def NT_signals
    ;
NT_INNER_signal_def:
    NT_signal_name TOKEN_Colon NT_integer TOKEN_Comma NT_integer TOKEN_Comma NT_node_ref
    NT_subscribers_opt TOKEN_Semis
  | NT_signal_name TOKEN_Colon NT_integer TOKEN_Comma TOKEN_LBrace NT_init_bytes TOKEN_RBrace TOKEN_Comma
    NT_node_ref NT_subscribers_opt TOKEN_Semis
    ;
NT_signal_name:
    TOKEN_identifier
    ;
NT_subscribers_opt:
    %empty
  | TOKEN_Comma NT_subscribers
    ;
NT_subscribers:
    NT_node_ref
  | NT_node_ref TOKEN_Comma NT_subscribers
    ;
NT_init_bytes:
    NT_integer
  | NT_integer TOKEN_Comma NT_init_bytes
    ;
NT_signal_ref:
    TOKEN_identifier
    ;
NT_diagnostic_signals:
    NT_begin_Diagnostic_signals TOKEN_LBrace
    NT_diagnostic_signal NT_diagnostic_signal NT_diagnostic_signal NT_diagnostic_signal
    NT_diagnostic_signal NT_diagnostic_signal NT_diagnostic_signal NT_diagnostic_signal
    NT_diagnostic_signal NT_diagnostic_signal NT_diagnostic_signal NT_diagnostic_signal
    NT_diagnostic_signal NT_diagnostic_signal NT_diagnostic_signal NT_diagnostic_signal
    TOKEN_RBrace
    ;
NT_diagnostic_signal:
    TOKEN_identifier TOKEN_Colon TOKEN_integer TOKEN_Comma TOKEN_integer TOKEN_Semis
    ;
NT_dynamic_frames:
    NT_begin_dynamic_frames TOKEN_LBrace NT_dynamic_ids TOKEN_RBrace
    ;
NT_dynamic_ids:
    NT_integer
  | NT_integer TOKEN_Comma NT_dynamic_ids
    ;
NT_frames_def:
    NT_begin_Frames TOKEN_LBrace NT_frames TOKEN_RBrace
    ;
NT_frames:
    NT_INNER_Frame_def
  | NT_INNER_Frame_def NT_frames
    ;
NT_INNER_Frame_def:
    NT_frame_name TOKEN_Colon NT_integer TOKEN_Comma NT_node_ref NT_frame_size_opt
    TOKEN_LBrace NT_frame_signals_opt TOKEN_RBrace
    ;
NT_frame_name:
    TOKEN_identifier
    ;
NT_frame_size_opt:
    %empty
  | TOKEN_Comma NT_integer
    ;
NT_frame_signals_opt:
    %empty
  | NT_frame_signals
    ;
NT_frame_signals:
    NT_frame_signal
  | NT_frame_signal NT_frame_signals
    ;
NT_frame_signal:
    NT_signal_ref TOKEN_Comma NT_integer TOKEN_Semis
    ;
NT_frame_ref:
    TOKEN_identifier
    ;
NT_sporadic_frames:
    NT_begin_Sporadic_frames TOKEN_LBrace NT_sporadic_frame_list TOKEN_RBrace
    ;
NT_sporadic_frame_list:
    NT_INNER_sporadic_frames
  | NT_INNER_sporadic_frames NT_sporadic_frame_list
    ;
NT_INNER_sporadic_frames:
    NT_sporadic_frame_name TOKEN_Colon NT_sporadic_members TOKEN_Semis
    ;
NT_sporadic_frame_name:
    TOKEN_identifier
    ;
NT_sporadic_members:
    NT_frame_ref
  | NT_frame_ref TOKEN_Comma NT_sporadic_members
    ;
NT_event_triggered_frames_def:
    NT_begin_Event_triggered_frames TOKEN_LBrace NT_event_triggered_frames TOKEN_RBrace
    ;
NT_event_triggered_frames:
    NT_INNER_Event_triggered_frame_def
  | NT_INNER_Event_triggered_frame_def NT_event_triggered_frames
    ;
NT_INNER_Event_triggered_frame_def:
    TOKEN_identifier TOKEN_Colon NT_collision_table TOKEN_Comma NT_integer NT_event_frames_opt TOKEN_Semis
  | TOKEN_identifier TOKEN_Colon NT_integer NT_event_frames_opt TOKEN_Semis
    ;
NT_collision_table:
    TOKEN_identifier
    ;
NT_event_frames_opt:
    %empty
  | TOKEN_Comma NT_event_frames
    ;
NT_event_frames:
    NT_event_frame
  | NT_event_frame TOKEN_Comma NT_event_frames
    ;
NT_event_frame:
    TOKEN_identifier
    ;
NT_diagnostic_frames:
    NT_begin_Diagnostic_frames TOKEN_LBrace
    TOKEN_MasterReq TOKEN_Colon TOKEN_integer TOKEN_LBrace
    NT_diagnostic_frame_entry NT_diagnostic_frame_entry NT_diagnostic_frame_entry NT_diagnostic_frame_entry
    NT_diagnostic_frame_entry NT_diagnostic_frame_entry NT_diagnostic_frame_entry NT_diagnostic_frame_entry
    TOKEN_RBrace
    TOKEN_SlaveResp TOKEN_Colon TOKEN_integer TOKEN_LBrace
    NT_diagnostic_frame_entry NT_diagnostic_frame_entry NT_diagnostic_frame_entry NT_diagnostic_frame_entry
    NT_diagnostic_frame_entry NT_diagnostic_frame_entry NT_diagnostic_frame_entry NT_diagnostic_frame_entry
    TOKEN_RBrace
    TOKEN_RBrace
    ;
NT_diagnostic_frame_entry:
    TOKEN_identifier TOKEN_Comma TOKEN_integer TOKEN_Semis
    ;
NT_node_attributes_def:
    NT_begin_Node_attributes TOKEN_LBrace NT_node_attributes TOKEN_RBrace
    ;
NT_node_attributes:
    NT_INNER_node_attributes
  | NT_INNER_node_attributes NT_node_attributes
    ;
NT_INNER_node_attributes:
    NT_attributes_node TOKEN_LBrace
    TOKEN_LIN_protocol TOKEN_Equal NT_node_protocol TOKEN_Semis
    TOKEN_configured_NAD TOKEN_Equal NT_integer TOKEN_Semis
    NT_initial_NAD_opt NT_product_id_opt NT_response_error_opt NT_fault_state_signals_opt
    NT_P2_min_opt NT_ST_min_opt NT_N_As_timeout_opt NT_N_Cr_timeout_opt NT_configurable_frames_opt
    NT_response_tolerance_opt NT_wakeup_time_opt NT_poweron_time_opt
    TOKEN_RBrace
    ;
NT_attributes_node:
    TOKEN_identifier
    ;
NT_node_protocol:
    TOKEN_real
  | TOKEN_char_string
    ;
NT_initial_NAD_opt:
    %empty
  | TOKEN_initial_NAD TOKEN_Equal NT_integer TOKEN_Semis
    ;
NT_product_id_opt:
    %empty
  | TOKEN_product_id TOKEN_Equal NT_integer TOKEN_Comma NT_integer TOKEN_Semis
  | TOKEN_product_id TOKEN_Equal NT_integer TOKEN_Comma NT_integer TOKEN_Comma NT_integer TOKEN_Semis
    ;
NT_response_error_opt:
    %empty
  | TOKEN_response_error TOKEN_Equal NT_signal_ref TOKEN_Semis
    ;
NT_fault_state_signals_opt:
    %empty
  | TOKEN_fault_state_signals TOKEN_Equal NT_fault_state_signals TOKEN_Semis
    ;
NT_fault_state_signals:
    TOKEN_identifier
  | TOKEN_identifier TOKEN_Comma NT_fault_state_signals
    ;
NT_P2_min_opt:
    %empty
  | TOKEN_P2_min TOKEN_Equal NT_float_number TOKEN_ms TOKEN_Semis
    ;
NT_ST_min_opt:
    %empty
  | TOKEN_ST_min TOKEN_Equal NT_float_number TOKEN_ms TOKEN_Semis
    ;
NT_N_As_timeout_opt:
    %empty
  | TOKEN_N_As_timeout TOKEN_Equal NT_number TOKEN_ms TOKEN_Semis
    ;
NT_N_Cr_timeout_opt:
    %empty
  | TOKEN_N_Cr_timeout TOKEN_Equal NT_number TOKEN_ms TOKEN_Semis
    ;
NT_configurable_frames_opt:
    %empty
  | TOKEN_configurable_frames TOKEN_LBrace NT_configurable_frames TOKEN_RBrace
    ;
NT_configurable_frames:
    NT_INNER_configurable_frames
  | NT_INNER_configurable_frames NT_configurable_frames
    ;
NT_INNER_configurable_frames:
    TOKEN_identifier TOKEN_Semis
  | TOKEN_identifier TOKEN_Equal NT_integer TOKEN_Semis
    ;
NT_response_tolerance_opt:
    %empty
  | TOKEN_response_tolerance TOKEN_Equal NT_number TOKEN_Percent TOKEN_Semis
    ;
NT_wakeup_time_opt:
    %empty
  | TOKEN_wakeup_time TOKEN_Equal NT_integer TOKEN_ms TOKEN_Semis
    ;
NT_poweron_time_opt:
    %empty
  | TOKEN_poweron_time TOKEN_Equal NT_integer TOKEN_ms TOKEN_Semis
    ;
NT_schedule_tables_def:
    NT_begin_Schedule_tables TOKEN_LBrace NT_schedule_tables_opt TOKEN_RBrace
    ;
NT_schedule_tables_opt:
    %empty
  | NT_schedule_tables
    ;
NT_schedule_tables:
    NT_INNER_Schedule_table_def
  | NT_INNER_Schedule_table_def NT_schedule_tables
    ;
NT_INNER_Schedule_table_def:
    NT_schedule_table_name TOKEN_LBrace NT_schedule_commands_opt TOKEN_RBrace
    ;
NT_schedule_table_name:
    TOKEN_identifier
    ;
NT_schedule_commands_opt:
    %empty
  | NT_schedule_commands
    ;
NT_schedule_commands:
    NT_schedule_command
  | NT_schedule_command NT_schedule_commands
    ;
NT_schedule_command:
    NT_frame_ref NT_delay
  | TOKEN_MasterReq NT_delay
  | TOKEN_SlaveResp NT_delay
  | TOKEN_AssignFrameId TOKEN_LBrace NT_node_ref TOKEN_Comma NT_assigned_frame TOKEN_RBrace NT_delay
  | TOKEN_UnassignFrameId TOKEN_LBrace NT_node_ref TOKEN_Comma NT_assigned_frame TOKEN_RBrace NT_delay
  | TOKEN_AssignNAD TOKEN_LBrace NT_integer TOKEN_Comma NT_integer TOKEN_Comma NT_integer TOKEN_Comma
    NT_integer TOKEN_RBrace NT_delay
  | TOKEN_AssignNAD TOKEN_LBrace NT_node_ref TOKEN_RBrace NT_delay
  | TOKEN_FreeFormat TOKEN_LBrace NT_integer TOKEN_Comma NT_integer TOKEN_Comma NT_integer TOKEN_Comma
    NT_integer TOKEN_Comma NT_integer TOKEN_Comma NT_integer TOKEN_Comma NT_integer TOKEN_Comma
    NT_integer TOKEN_RBrace NT_delay
  | TOKEN_SaveConfiguration TOKEN_LBrace NT_node_ref TOKEN_RBrace NT_delay
  | TOKEN_ConditionalChangeNAD TOKEN_LBrace NT_integer TOKEN_Comma NT_integer TOKEN_Comma NT_integer
    TOKEN_Comma NT_integer TOKEN_Comma NT_integer TOKEN_Comma NT_integer TOKEN_RBrace NT_delay
  | TOKEN_DataDump TOKEN_LBrace NT_node_ref TOKEN_Comma NT_integer TOKEN_Comma NT_integer TOKEN_Comma
    NT_integer TOKEN_Comma NT_integer TOKEN_Comma NT_integer TOKEN_RBrace NT_delay
  | TOKEN_AssignFrameIdRange TOKEN_LBrace NT_node_ref TOKEN_Comma NT_integer NT_pids_opt TOKEN_RBrace NT_delay
    ;
NT_delay:
    TOKEN_delay NT_number TOKEN_ms TOKEN_Semis
    ;
NT_assigned_frame:
    TOKEN_identifier
    ;
NT_pids_opt:
    %empty
  | NT_pids
    ;
NT_pids:
    NT_pid
  | NT_pid NT_pids
    ;
NT_pid:
    TOKEN_Comma NT_integer
    ;
NT_signal_groups:
    NT_begin_Signal_groups TOKEN_LBrace NT_signal_groups_list_opt TOKEN_RBrace
    ;
NT_signal_groups_list_opt:
    %empty
  | NT_signal_group_list
    ;
NT_signal_group_list:
    NT_INNER_Signal_groups_def
  | NT_INNER_Signal_groups_def NT_signal_group_list
    ;
NT_INNER_Signal_groups_def:
    NT_signal_group_name TOKEN_Colon NT_integer TOKEN_LBrace NT_group_signals_opt TOKEN_RBrace
    ;
NT_signal_group_name:
    TOKEN_identifier
    ;
NT_group_signals_opt:
    %empty
  | NT_group_signals
    ;
NT_group_signals:
    NT_group_signal
  | NT_group_signal NT_group_signals
    ;
NT_group_signal:
    NT_signal_ref TOKEN_Comma NT_integer TOKEN_Semis
    ;
NT_signal_encoding_types:
    NT_begin_Signal_encoding_types TOKEN_LBrace NT_encoding_types TOKEN_RBrace
    ;
NT_encoding_types:
    NT_INNER_signal_encoding_type_def
  | NT_INNER_signal_encoding_type_def NT_encoding_types
    ;
NT_INNER_signal_encoding_type_def:
    NT_encoding_type_name TOKEN_LBrace NT_encoding_values_opt TOKEN_RBrace
    ;
NT_encoding_type_name:
    TOKEN_identifier
    ;
NT_encoding_values_opt:
    %empty
  | NT_encoding_values
    ;
NT_encoding_values:
    NT_INNER_logical_value_or_physical_range
  | NT_INNER_logical_value_or_physical_range NT_encoding_values
    ;
NT_INNER_logical_value_or_physical_range:
    TOKEN_logical_value TOKEN_Comma NT_integer TOKEN_Semis
  | TOKEN_logical_value TOKEN_Comma NT_integer TOKEN_Comma TOKEN_char_string TOKEN_Semis
  | TOKEN_physical_value TOKEN_Comma NT_integer64 TOKEN_Comma NT_integer64 TOKEN_Comma NT_number TOKEN_Comma
    NT_number TOKEN_Semis
  | TOKEN_physical_value TOKEN_Comma NT_integer64 TOKEN_Comma NT_integer64 TOKEN_Comma NT_number TOKEN_Comma
    NT_number TOKEN_Comma TOKEN_char_string TOKEN_Semis
  | TOKEN_bcd_value TOKEN_Semis
  | TOKEN_ascii_value TOKEN_Semis
    ;
NT_signal_representations:
    NT_begin_Signal_representations TOKEN_LBrace NT_representations TOKEN_RBrace
    ;
NT_representations:
    NT_INNER_Signal_representation_def
  | NT_INNER_Signal_representation_def NT_representations
    ;
NT_INNER_Signal_representation_def:
    TOKEN_identifier TOKEN_Colon TOKEN_identifier NT_represented_names_opt TOKEN_Semis
    ;
NT_represented_names_opt:
    %empty
  | TOKEN_Comma NT_represented_names
    ;
NT_represented_names:
    TOKEN_identifier
  | TOKEN_identifier TOKEN_Comma NT_represented_names
    ;

%%

// The names of the expected symbols (at most four) of the state where the error was found, in
// symbol order; the end of the input is named "$".
static int yyreport_syntax_error(const yypcontext_t* context, SyntaxReplay& replay)
{
    yysymbol_kind_t expected[4];
    const int count = yypcontext_expected_tokens(context, expected, 4);
    replay.expected.clear();
    for (int i = 0; i < count; ++i)
        replay.expected.push_back(expected[i] == YYSYMBOL_YYEOF ? "$" : yysymbol_name(expected[i]));
    replay.failed = true;
    return 0;
}

namespace zorov_ldf {

void runLdfSyntax(SyntaxReplay& replay)
{
    ldfparse(replay);
}

std::string_view ldfTokenName(int code)
{
    return code == 0 ? "$" : yysymbol_name(YYTRANSLATE(code));
}

} // namespace zorov_ldf
