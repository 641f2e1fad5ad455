/* The table-driven parser the LDF reader replaced, kept for the tests that read every input both
   ways and compare the results. Grammar of LDF files. Rules only recognise; what a construct builds and checks is in
   parser_actions.cpp. Lists are right-recursive, so they keep file order as they are built from
   their last element. Each declared or referenced name has its own rule, reduced as soon as the
   name is read, so that checks report the line of the name. Numbers have their own rules too, so
   that a number that does not fit where it stands is refused at its line. */

%code requires {
namespace zorov_ldf {
class VGNode;
struct ParseContext;
}
}

%expect 0
%expect-rr 0
%define api.prefix {ldfref}
%define api.pure full
%define api.value.type {zorov_ldf::VGNode*}
%define api.token.prefix {LDF_}
%define parse.error custom
%param {zorov_ldf::ParseContext& ctx}

%code {
#include "reference_parser.h"
#include "zorov/ldf/internal/parser_actions.h"
#include "zorov/ldf/syntax_error.h"

#define YYINITDEPTH zorov_ldf::kParserInitialDepth
#define YYMAXDEPTH zorov_ldf::parserMaxDepth()

using namespace zorov_ldf;

static int ldfreflex(VGNode** value, ParseContext& ctx)
{
    return ctx.scan(value);
}

// Called only when the stacks cannot grow further.
static void ldfreferror(ParseContext& ctx, const char*)
{
    ctx.stackOverflow();
}

// An action that failed has reported its error: the parse ends.
#define CHECKED(target, expression) \
    do { \
        target = (expression); \
        if (ctx.failed) \
            YYABORT; \
    } while (0)
}

%destructor { delete $$; } <>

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

/* The versions come first; the other header items and the sections follow in any order, each at
   most once. The actions keep every part in its place of the file's tree. */
NT_LIN_description_file:
    TOKEN_LIN_description_file TOKEN_Semis NT_protocol_version NT_language_version NT_file_parts_opt
        { CHECKED($$, ctx.act.file()); delete $1; delete $2; delete $3; delete $4; delete $5; }
    ;
NT_file_parts_opt:
    %empty { $$ = nullptr; }
  | NT_file_parts { $$ = nullptr; }
    ;
NT_file_parts:
    NT_file_part { $$ = nullptr; }
  | NT_file_parts NT_file_part { $$ = nullptr; }
    ;
NT_file_part:
    NT_header_item { $$ = nullptr; }
  | NT_Node_def { CHECKED($$, ctx.act.sectionDone(kFlagNodes, $1)); }
  | NT_node_composition { CHECKED($$, ctx.act.sectionDone(kFlagComposite, $1)); }
  | NT_diag_addr { CHECKED($$, ctx.act.sectionDone(kFlagDiagnosticAddresses, $1)); }
  | NT_signals_def { CHECKED($$, ctx.act.sectionDone(kFlagSignals, $1)); }
  | NT_diagnostic_signals { CHECKED($$, ctx.act.sectionDone(kFlagDiagnosticSignals, $1)); }
  | NT_dynamic_frames { CHECKED($$, ctx.act.sectionDone(kFlagDynamicFrames, $1)); }
  | NT_frames_def { CHECKED($$, ctx.act.sectionDone(kFlagFrames, $1)); }
  | NT_sporadic_frames { CHECKED($$, ctx.act.sectionDone(kFlagSporadicFrames, $1)); }
  | NT_event_triggered_frames_def { CHECKED($$, ctx.act.sectionDone(kFlagEventTriggeredFrames, $1)); }
  | NT_diagnostic_frames { CHECKED($$, ctx.act.sectionDone(kFlagDiagnosticFrames, $1)); }
  | NT_node_attributes_def { CHECKED($$, ctx.act.sectionDone(kFlagNodeAttributes, $1)); }
  | NT_schedule_tables_def { CHECKED($$, ctx.act.sectionDone(kFlagScheduleTables, $1)); }
  | NT_signal_groups { CHECKED($$, ctx.act.sectionDone(kFlagSignalGroups, $1)); }
  | NT_signal_encoding_types { CHECKED($$, ctx.act.sectionDone(kFlagEncodingTypes, $1)); }
  | NT_signal_representations { CHECKED($$, ctx.act.sectionDone(kFlagRepresentations, $1)); }
    ;

/* The keyword of each section: a section given twice is refused at its keyword. */
NT_begin_Nodes: TOKEN_Nodes { CHECKED($$, ctx.act.sectionStart(kFlagNodes)); } ;
NT_begin_composite: TOKEN_composite { CHECKED($$, ctx.act.sectionStart(kFlagComposite)); } ;
NT_begin_Diagnostic_addresses:
    TOKEN_Diagnostic_addresses { CHECKED($$, ctx.act.sectionStart(kFlagDiagnosticAddresses)); } ;
NT_begin_Signals: TOKEN_Signals { CHECKED($$, ctx.act.sectionStart(kFlagSignals)); } ;
NT_begin_Diagnostic_signals:
    TOKEN_Diagnostic_Signals { CHECKED($$, ctx.act.sectionStart(kFlagDiagnosticSignals)); } ;
NT_begin_dynamic_frames: TOKEN_dynamic_frames { CHECKED($$, ctx.act.sectionStart(kFlagDynamicFrames)); } ;
NT_begin_Frames: TOKEN_Frames { CHECKED($$, ctx.act.sectionStart(kFlagFrames)); } ;
NT_begin_Sporadic_frames: TOKEN_sporadic { CHECKED($$, ctx.act.sectionStart(kFlagSporadicFrames)); } ;
NT_begin_Event_triggered_frames:
    TOKEN_Event_triggered_frames { CHECKED($$, ctx.act.sectionStart(kFlagEventTriggeredFrames)); } ;
NT_begin_Diagnostic_frames:
    TOKEN_Diagnostic_frames { CHECKED($$, ctx.act.sectionStart(kFlagDiagnosticFrames)); } ;
NT_begin_Node_attributes: TOKEN_Node_attributes { CHECKED($$, ctx.act.sectionStart(kFlagNodeAttributes)); } ;
NT_begin_Schedule_tables: TOKEN_Schedule_tables { CHECKED($$, ctx.act.sectionStart(kFlagScheduleTables)); } ;
NT_begin_Signal_groups: TOKEN_Signal_groups { CHECKED($$, ctx.act.sectionStart(kFlagSignalGroups)); } ;
NT_begin_Signal_encoding_types:
    TOKEN_Signal_encoding_types { CHECKED($$, ctx.act.sectionStart(kFlagEncodingTypes)); } ;
NT_begin_Signal_representations:
    TOKEN_Signal_representations { CHECKED($$, ctx.act.sectionStart(kFlagRepresentations)); } ;

/* Header */

NT_protocol_version:
    TOKEN_LIN_protocol_version TOKEN_Equal NT_version_text TOKEN_Semis
        { $$ = ctx.act.protocolVersion($3); delete $1; delete $2; delete $4; }
    ;
NT_language_version:
    TOKEN_LIN_language_version TOKEN_Equal NT_version_text TOKEN_Semis
        { $$ = ctx.act.languageVersion($3); delete $1; delete $2; delete $4; }
    ;
NT_version_text:
    TOKEN_char_string { $$ = $1; }
  | TOKEN_real { CHECKED($$, ctx.act.versionFromReal($1)); }
    ;
NT_header_item:
    TOKEN_LIN_speed TOKEN_Equal NT_number TOKEN_kbps TOKEN_Semis
        { CHECKED($$, ctx.act.speed($3)); delete $1; delete $2; delete $4; delete $5; }
  | TOKEN_Channel_name TOKEN_Equal TOKEN_char_string TOKEN_Semis
        { CHECKED($$, ctx.act.channelName($3)); delete $1; delete $2; delete $4; }
  | TOKEN_LDF_file_revision TOKEN_Equal TOKEN_char_string TOKEN_Semis
        { CHECKED($$, ctx.act.fileRevision($3)); delete $1; delete $2; delete $4; }
  | TOKEN_LIN_sig_byte_order_big_endian TOKEN_Semis
        { CHECKED($$, ctx.act.signalByteOrder(2)); delete $1; delete $2; }
  | TOKEN_LIN_sig_byte_order_little_endian TOKEN_Semis
        { CHECKED($$, ctx.act.signalByteOrder(1)); delete $1; delete $2; }
    ;
/* A real, or an integer read as a real (exact also beyond the 32-bit range); not infinite. */
NT_number:
    TOKEN_real { CHECKED($$, ctx.act.number($1)); }
  | TOKEN_integer { CHECKED($$, ctx.act.number($1)); }
    ;
/* A number kept as a single-precision float: within its range. */
NT_float_number:
    NT_number { CHECKED($$, ctx.act.floatNumber($1)); }
    ;
/* An integer kept in 32 bits. */
NT_integer:
    TOKEN_integer
        { if (static_cast<VGInt*>($1)->range() == VGInt::kFits32) $$ = $1;
          else CHECKED($$, ctx.act.integer($1, false)); }
    ;
/* An integer kept in 64 bits. */
NT_integer64:
    TOKEN_integer { CHECKED($$, ctx.act.integer($1, true)); }
    ;

/* Nodes */

NT_Node_def:
    NT_begin_Nodes TOKEN_LBrace
    TOKEN_Master TOKEN_Colon NT_master_name TOKEN_Comma NT_float_number TOKEN_ms TOKEN_Comma NT_float_number TOKEN_ms
    NT_frame_factors_opt TOKEN_Semis
    TOKEN_Slaves TOKEN_Colon NT_slave_names TOKEN_Semis
    TOKEN_RBrace
        { $$ = ctx.act.nodes($5, $7, $10, $12, $16);
          delete $1; delete $2; delete $3; delete $4; delete $6; delete $8; delete $9; delete $11;
          delete $13; delete $14; delete $15; delete $17; delete $18; }
    ;
NT_frame_factors_opt:
    %empty { $$ = nullptr; }
  | TOKEN_Comma NT_number TOKEN_bits
        { CHECKED($$, ctx.act.frameFactors($2, nullptr)); delete $1; delete $3; }
  | TOKEN_Comma NT_number TOKEN_bits TOKEN_Comma NT_number TOKEN_Percent
        { CHECKED($$, ctx.act.frameFactors($2, $5)); delete $1; delete $3; delete $4; delete $6; }
    ;
NT_master_name:
    TOKEN_identifier { CHECKED($$, ctx.act.declare($1, kDeclNode)); }
    ;
NT_slave_names:
    NT_slave_name { $$ = ctx.act.identifierList<VGNodeNameList>($1); }
  | NT_slave_name TOKEN_Comma NT_slave_names { $$ = ctx.act.prependIdentifier($1, $3); delete $2; }
    ;
NT_slave_name:
    TOKEN_identifier { CHECKED($$, ctx.act.declare($1, kDeclNode)); }
    ;
NT_node_ref:
    TOKEN_identifier { CHECKED($$, ctx.act.checkDeclared($1, kDeclNode)); }
    ;

/* Node composition */

NT_node_composition:
    NT_begin_composite TOKEN_LBrace NT_configurations TOKEN_RBrace
        { $$ = ctx.act.section($3, kFlagComposite); delete $1; delete $2; delete $4; }
    ;
NT_configurations:
    NT_configuration { $$ = ctx.act.nodeList<VGNode_node_composition_defList>($1); }
  | NT_configuration NT_configurations { $$ = ctx.act.prepend($1, $2); }
    ;
NT_configuration:
    TOKEN_configuration NT_configuration_name TOKEN_LBrace NT_composite_nodes TOKEN_RBrace
        { $$ = ctx.act.configuration($2, $4); delete $1; delete $3; delete $5; }
    ;
NT_configuration_name:
    TOKEN_identifier { CHECKED($$, ctx.act.declare($1, kDeclConfiguration)); }
    ;
NT_composite_nodes:
    NT_composite_node { $$ = ctx.act.nodeList<VGNode_composite_node_defList>($1); }
  | NT_composite_node NT_composite_nodes { $$ = ctx.act.prepend($1, $2); }
    ;
NT_composite_node:
    NT_node_ref TOKEN_LBrace NT_logical_nodes TOKEN_RBrace
        { $$ = ctx.act.compositeNode($1, $3); delete $2; delete $4; }
    ;
NT_logical_nodes:
    NT_logical_node { $$ = ctx.act.nodeList<VGNode_functional_node_defList>($1); }
  | NT_logical_node TOKEN_Comma NT_logical_nodes { $$ = ctx.act.prepend($1, $3); delete $2; }
    ;
NT_logical_node:
    TOKEN_identifier { CHECKED($$, ctx.act.declare($1, kDeclNode)); }
    ;

/* Diagnostic addresses */

NT_diag_addr:
    NT_begin_Diagnostic_addresses TOKEN_LBrace NT_diag_addrs TOKEN_RBrace
        { $$ = ctx.act.section($3, kFlagDiagnosticAddresses); delete $1; delete $2; delete $4; }
    ;
NT_diag_addrs:
    NT_diag_addr_entry { $$ = ctx.act.nodeList<VGDiag_addr_defList>($1); }
  | NT_diag_addr_entry NT_diag_addrs { $$ = ctx.act.prepend($1, $2); }
    ;
NT_diag_addr_entry:
    TOKEN_identifier TOKEN_Colon NT_integer TOKEN_Semis
        { $$ = ctx.act.diagnosticAddress($1, $3); delete $2; delete $4; }
    ;

/* Signals */

NT_signals_def:
    NT_begin_Signals TOKEN_LBrace NT_signals TOKEN_RBrace
        { $$ = ctx.act.section($3, kFlagSignals); delete $1; delete $2; delete $4; }
    ;
NT_signals:
    NT_INNER_signal_def { $$ = ctx.act.nodeList<VGSignal_defsList>($1); }
  | NT_INNER_signal_def NT_signals { $$ = ctx.act.prepend($1, $2); }
    ;
NT_INNER_signal_def:
    NT_signal_name TOKEN_Colon NT_integer TOKEN_Comma NT_integer TOKEN_Comma NT_node_ref
    NT_subscribers_opt TOKEN_Semis
        { $$ = ctx.act.signal($1, $3, $5, $7, $8, nullptr);
          delete $2; delete $4; delete $6; delete $9; }
  | NT_signal_name TOKEN_Colon NT_integer TOKEN_Comma TOKEN_LBrace NT_init_bytes TOKEN_RBrace TOKEN_Comma
    NT_node_ref NT_subscribers_opt TOKEN_Semis
        { $$ = ctx.act.signal($1, $3, nullptr, $9, $10, $6);
          delete $2; delete $4; delete $5; delete $7; delete $8; delete $11; }
    ;
NT_signal_name:
    TOKEN_identifier { CHECKED($$, ctx.act.declare($1, kDeclSignal)); }
    ;
NT_subscribers_opt:
    %empty { $$ = nullptr; }
  | TOKEN_Comma NT_subscribers { $$ = $2; delete $1; }
    ;
NT_subscribers:
    NT_node_ref { $$ = ctx.act.identifierList<VGSubscribed_byList>($1); }
  | NT_node_ref TOKEN_Comma NT_subscribers { $$ = ctx.act.prependIdentifier($1, $3); delete $2; }
    ;
NT_init_bytes:
    NT_integer { $$ = ctx.act.initBytes($1); }
  | NT_integer TOKEN_Comma NT_init_bytes { $$ = ctx.act.prepend($1, $3); delete $2; }
    ;
NT_signal_ref:
    TOKEN_identifier { CHECKED($$, ctx.act.checkDeclared($1, kDeclSignal)); }
    ;

/* Diagnostic signals: the form is checked, the content dropped. */

NT_diagnostic_signals:
    NT_begin_Diagnostic_signals TOKEN_LBrace
    NT_diagnostic_signal NT_diagnostic_signal NT_diagnostic_signal NT_diagnostic_signal
    NT_diagnostic_signal NT_diagnostic_signal NT_diagnostic_signal NT_diagnostic_signal
    NT_diagnostic_signal NT_diagnostic_signal NT_diagnostic_signal NT_diagnostic_signal
    NT_diagnostic_signal NT_diagnostic_signal NT_diagnostic_signal NT_diagnostic_signal
    TOKEN_RBrace
        { $$ = ctx.act.section(nullptr, kFlagDiagnosticSignals); delete $1; delete $2; delete $19; }
    ;
NT_diagnostic_signal:
    TOKEN_identifier TOKEN_Colon TOKEN_integer TOKEN_Comma TOKEN_integer TOKEN_Semis
        { $$ = nullptr; delete $1; delete $2; delete $3; delete $4; delete $5; delete $6; }
    ;

/* Dynamic frame identifiers */

NT_dynamic_frames:
    NT_begin_dynamic_frames TOKEN_LBrace NT_dynamic_ids TOKEN_RBrace
        { $$ = ctx.act.dynamicFrames($3); delete $1; delete $2; delete $4; }
    ;
NT_dynamic_ids:
    NT_integer { $$ = ctx.act.nodeList<VGDynamic_frame_ids_defList>($1); }
  | NT_integer TOKEN_Comma NT_dynamic_ids { $$ = ctx.act.prepend($1, $3); delete $2; }
    ;

/* Frames */

NT_frames_def:
    NT_begin_Frames TOKEN_LBrace NT_frames TOKEN_RBrace
        { $$ = ctx.act.section($3, kFlagFrames); delete $1; delete $2; delete $4; }
    ;
NT_frames:
    NT_INNER_Frame_def { $$ = ctx.act.nodeList<VGFrame_defList>($1); }
  | NT_INNER_Frame_def NT_frames { $$ = ctx.act.prepend($1, $2); }
    ;
NT_INNER_Frame_def:
    NT_frame_name TOKEN_Colon NT_integer TOKEN_Comma NT_node_ref NT_frame_size_opt
    TOKEN_LBrace NT_frame_signals_opt TOKEN_RBrace
        { CHECKED($$, ctx.act.frame($1, $3, $5, $6, $8)); delete $2; delete $4; delete $7; delete $9; }
    ;
NT_frame_name:
    TOKEN_identifier { $$ = ctx.act.frameName($1); }
    ;
NT_frame_size_opt:
    %empty { $$ = nullptr; }
  | TOKEN_Comma NT_integer { $$ = $2; delete $1; }
    ;
NT_frame_signals_opt:
    %empty { $$ = nullptr; }
  | NT_frame_signals { $$ = $1; }
    ;
NT_frame_signals:
    NT_frame_signal { $$ = ctx.act.nodeList<VGSignal_name_and_signal_offsetList>($1); }
  | NT_frame_signal NT_frame_signals { $$ = ctx.act.prepend($1, $2); }
    ;
NT_frame_signal:
    NT_signal_ref TOKEN_Comma NT_integer TOKEN_Semis
        { $$ = ctx.act.frameSignal($1, $3); delete $2; delete $4; }
    ;
NT_frame_ref:
    TOKEN_identifier { CHECKED($$, ctx.act.checkDeclared($1, kDeclFrame)); }
    ;

/* Sporadic frames */

NT_sporadic_frames:
    NT_begin_Sporadic_frames TOKEN_LBrace NT_sporadic_frame_list TOKEN_RBrace
        { $$ = ctx.act.section($3, kFlagSporadicFrames); delete $1; delete $2; delete $4; }
    ;
NT_sporadic_frame_list:
    NT_INNER_sporadic_frames { $$ = ctx.act.nodeList<VGSporadic_frame_slots_defList>($1); }
  | NT_INNER_sporadic_frames NT_sporadic_frame_list { $$ = ctx.act.prepend($1, $2); }
    ;
NT_INNER_sporadic_frames:
    NT_sporadic_frame_name TOKEN_Colon NT_sporadic_members TOKEN_Semis
        { $$ = ctx.act.sporadicFrame($1, $3); delete $2; delete $4; }
    ;
NT_sporadic_frame_name:
    TOKEN_identifier { CHECKED($$, ctx.act.sporadicFrameName($1)); }
    ;
NT_sporadic_members:
    NT_frame_ref { $$ = ctx.act.nodeList<VGSporadic_frames_defList>($1); }
  | NT_frame_ref TOKEN_Comma NT_sporadic_members { $$ = ctx.act.prepend($1, $3); delete $2; }
    ;

/* Event-triggered frames */

NT_event_triggered_frames_def:
    NT_begin_Event_triggered_frames TOKEN_LBrace NT_event_triggered_frames TOKEN_RBrace
        { $$ = ctx.act.section($3, kFlagEventTriggeredFrames); delete $1; delete $2; delete $4; }
    ;
NT_event_triggered_frames:
    NT_INNER_Event_triggered_frame_def { $$ = ctx.act.nodeList<VGEvent_triggered_frame_defList>($1); }
  | NT_INNER_Event_triggered_frame_def NT_event_triggered_frames { $$ = ctx.act.prepend($1, $2); }
    ;
NT_INNER_Event_triggered_frame_def:
    TOKEN_identifier TOKEN_Colon NT_collision_table TOKEN_Comma NT_integer NT_event_frames_opt TOKEN_Semis
        { CHECKED($$, ctx.act.eventTriggeredFrame($1, $3, $5, $6)); delete $2; delete $4; delete $7; }
  | TOKEN_identifier TOKEN_Colon NT_integer NT_event_frames_opt TOKEN_Semis
        { CHECKED($$, ctx.act.eventTriggeredFrame($1, nullptr, $3, $4)); delete $2; delete $5; }
    ;
NT_collision_table:
    TOKEN_identifier { $$ = ctx.act.collisionTable($1); }
    ;
NT_event_frames_opt:
    %empty { $$ = nullptr; }
  | TOKEN_Comma NT_event_frames { $$ = $2; delete $1; }
    ;
NT_event_frames:
    NT_event_frame { $$ = ctx.act.identifierList<VGFrameNameList>($1); }
  | NT_event_frame TOKEN_Comma NT_event_frames { $$ = ctx.act.prependIdentifier($1, $3); delete $2; }
    ;
NT_event_frame:
    TOKEN_identifier { CHECKED($$, ctx.act.eventAssociatedFrame($1)); }
    ;

/* Diagnostic frames: the form is checked, the content dropped. */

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
        { $$ = ctx.act.diagnosticFrames();
          delete $1; delete $2; delete $3; delete $4; delete $5; delete $6; delete $15; delete $16; delete $17;
          delete $18; delete $19; delete $28; delete $29; }
    ;
NT_diagnostic_frame_entry:
    TOKEN_identifier TOKEN_Comma TOKEN_integer TOKEN_Semis
        { $$ = nullptr; delete $1; delete $2; delete $3; delete $4; }
    ;

/* Node attributes */

NT_node_attributes_def:
    NT_begin_Node_attributes TOKEN_LBrace NT_node_attributes TOKEN_RBrace
        { $$ = ctx.act.section($3, kFlagNodeAttributes); delete $1; delete $2; delete $4; }
    ;
NT_node_attributes:
    NT_INNER_node_attributes { $$ = ctx.act.nodeList<VGNode_attributes_defList>($1); }
  | NT_INNER_node_attributes NT_node_attributes { $$ = ctx.act.prepend($1, $2); }
    ;
NT_INNER_node_attributes:
    NT_attributes_node TOKEN_LBrace
    TOKEN_LIN_protocol TOKEN_Equal NT_node_protocol TOKEN_Semis
    TOKEN_configured_NAD TOKEN_Equal NT_integer TOKEN_Semis
    NT_initial_NAD_opt NT_product_id_opt NT_response_error_opt NT_fault_state_signals_opt
    NT_P2_min_opt NT_ST_min_opt NT_N_As_timeout_opt NT_N_Cr_timeout_opt NT_configurable_frames_opt
    NT_response_tolerance_opt NT_wakeup_time_opt NT_poweron_time_opt
    TOKEN_RBrace
        { $$ = ctx.act.nodeAttributes($1, $5, $9, $11, $12, $13, $14, $15, $16, $17, $18, $19, $20, $21, $22);
          delete $2; delete $3; delete $4; delete $6; delete $7; delete $8; delete $10; delete $23; }
    ;
NT_attributes_node:
    TOKEN_identifier { CHECKED($$, ctx.act.attributesNode($1)); }
    ;
NT_node_protocol:
    TOKEN_real { CHECKED($$, ctx.act.nodeProtocol($1)); }
  | TOKEN_char_string { CHECKED($$, ctx.act.nodeProtocol($1)); }
    ;
NT_initial_NAD_opt:
    %empty { $$ = nullptr; }
  | TOKEN_initial_NAD TOKEN_Equal NT_integer TOKEN_Semis { $$ = $3; delete $1; delete $2; delete $4; }
    ;
NT_product_id_opt:
    %empty { $$ = nullptr; }
  | TOKEN_product_id TOKEN_Equal NT_integer TOKEN_Comma NT_integer TOKEN_Semis
        { $$ = ctx.act.productId($3, $5, nullptr); delete $1; delete $2; delete $4; delete $6; }
  | TOKEN_product_id TOKEN_Equal NT_integer TOKEN_Comma NT_integer TOKEN_Comma NT_integer TOKEN_Semis
        { $$ = ctx.act.productId($3, $5, $7); delete $1; delete $2; delete $4; delete $6; delete $8; }
    ;
NT_response_error_opt:
    %empty { $$ = nullptr; }
  | TOKEN_response_error TOKEN_Equal NT_signal_ref TOKEN_Semis { $$ = $3; delete $1; delete $2; delete $4; }
    ;
NT_fault_state_signals_opt:
    %empty { $$ = nullptr; }
  | TOKEN_fault_state_signals TOKEN_Equal NT_fault_state_signals TOKEN_Semis
        { $$ = $3; delete $1; delete $2; delete $4; }
    ;
NT_fault_state_signals:
    TOKEN_identifier { $$ = ctx.act.identifierList<VGFault_state_signals_defList>($1); }
  | TOKEN_identifier TOKEN_Comma NT_fault_state_signals { $$ = ctx.act.prependIdentifier($1, $3); delete $2; }
    ;
NT_P2_min_opt:
    %empty { $$ = nullptr; }
  | TOKEN_P2_min TOKEN_Equal NT_float_number TOKEN_ms TOKEN_Semis
        { $$ = $3; delete $1; delete $2; delete $4; delete $5; }
    ;
NT_ST_min_opt:
    %empty { $$ = nullptr; }
  | TOKEN_ST_min TOKEN_Equal NT_float_number TOKEN_ms TOKEN_Semis
        { $$ = $3; delete $1; delete $2; delete $4; delete $5; }
    ;
NT_N_As_timeout_opt:
    %empty { $$ = nullptr; }
  | TOKEN_N_As_timeout TOKEN_Equal NT_number TOKEN_ms TOKEN_Semis
        { $$ = $3; delete $1; delete $2; delete $4; delete $5; }
    ;
NT_N_Cr_timeout_opt:
    %empty { $$ = nullptr; }
  | TOKEN_N_Cr_timeout TOKEN_Equal NT_number TOKEN_ms TOKEN_Semis
        { $$ = $3; delete $1; delete $2; delete $4; delete $5; }
    ;
NT_configurable_frames_opt:
    %empty { $$ = nullptr; }
  | TOKEN_configurable_frames TOKEN_LBrace NT_configurable_frames TOKEN_RBrace
        { $$ = $3; delete $1; delete $2; delete $4; }
    ;
NT_configurable_frames:
    NT_INNER_configurable_frames { $$ = ctx.act.nodeList<VGConfigurable_frames_defList>($1); }
  | NT_INNER_configurable_frames NT_configurable_frames { $$ = ctx.act.prepend($1, $2); }
    ;
NT_INNER_configurable_frames:
    TOKEN_identifier TOKEN_Semis { CHECKED($$, ctx.act.configurableFrame($1, nullptr)); delete $2; }
  | TOKEN_identifier TOKEN_Equal NT_integer TOKEN_Semis
        { CHECKED($$, ctx.act.configurableFrame($1, $3)); delete $2; delete $4; }
    ;
NT_response_tolerance_opt:
    %empty { $$ = nullptr; }
  | TOKEN_response_tolerance TOKEN_Equal NT_number TOKEN_Percent TOKEN_Semis
        { CHECKED($$, ctx.act.j2602Item($3)); delete $1; delete $2; delete $4; delete $5; }
    ;
NT_wakeup_time_opt:
    %empty { $$ = nullptr; }
  | TOKEN_wakeup_time TOKEN_Equal NT_integer TOKEN_ms TOKEN_Semis
        { CHECKED($$, ctx.act.j2602Item($3)); delete $1; delete $2; delete $4; delete $5; }
    ;
NT_poweron_time_opt:
    %empty { $$ = nullptr; }
  | TOKEN_poweron_time TOKEN_Equal NT_integer TOKEN_ms TOKEN_Semis
        { CHECKED($$, ctx.act.j2602Item($3)); delete $1; delete $2; delete $4; delete $5; }
    ;

/* Schedule tables */

NT_schedule_tables_def:
    NT_begin_Schedule_tables TOKEN_LBrace NT_schedule_tables_opt TOKEN_RBrace
        { CHECKED($$, ctx.act.scheduleTables($3)); delete $1; delete $2; delete $4; }
    ;
NT_schedule_tables_opt:
    %empty { $$ = nullptr; }
  | NT_schedule_tables { $$ = $1; }
    ;
NT_schedule_tables:
    NT_INNER_Schedule_table_def { $$ = ctx.act.nodeList<VGSchedule_table_defList>($1); }
  | NT_INNER_Schedule_table_def NT_schedule_tables { $$ = ctx.act.prepend($1, $2); }
    ;
NT_INNER_Schedule_table_def:
    NT_schedule_table_name TOKEN_LBrace NT_schedule_commands_opt TOKEN_RBrace
        { $$ = ctx.act.scheduleTable($1, $3); delete $2; delete $4; }
    ;
NT_schedule_table_name:
    TOKEN_identifier { CHECKED($$, ctx.act.scheduleTableName($1)); }
    ;
NT_schedule_commands_opt:
    %empty { $$ = nullptr; }
  | NT_schedule_commands { $$ = $1; }
    ;
NT_schedule_commands:
    NT_schedule_command { $$ = ctx.act.nodeList<VGSchedtab_command_List>($1); }
  | NT_schedule_command NT_schedule_commands { $$ = ctx.act.prepend($1, $2); }
    ;
NT_schedule_command:
    NT_frame_ref NT_delay
        { $$ = ctx.act.frameEntry($1, $2); }
  | TOKEN_MasterReq NT_delay
        { CHECKED($$, ctx.act.diagnosticCommand($1, $2)); }
  | TOKEN_SlaveResp NT_delay
        { CHECKED($$, ctx.act.diagnosticCommand($1, $2)); }
  | TOKEN_AssignFrameId TOKEN_LBrace NT_node_ref TOKEN_Comma NT_assigned_frame TOKEN_RBrace NT_delay
        { CHECKED($$, ctx.act.assignFrameId($1, $3, $5, $7)); delete $2; delete $4; delete $6; }
  | TOKEN_UnassignFrameId TOKEN_LBrace NT_node_ref TOKEN_Comma NT_assigned_frame TOKEN_RBrace NT_delay
        { CHECKED($$, ctx.act.assignFrameId($1, $3, $5, $7)); delete $2; delete $4; delete $6; }
  | TOKEN_AssignNAD TOKEN_LBrace NT_integer TOKEN_Comma NT_integer TOKEN_Comma NT_integer TOKEN_Comma
    NT_integer TOKEN_RBrace NT_delay
        { CHECKED($$, ctx.act.assignNad($1, $3, $5, $7, $9, $11));
          delete $2; delete $4; delete $6; delete $8; delete $10; }
  | TOKEN_AssignNAD TOKEN_LBrace NT_node_ref TOKEN_RBrace NT_delay
        { CHECKED($$, ctx.act.assignNadForNode($1, $3, $5)); delete $2; delete $4; }
  | TOKEN_FreeFormat TOKEN_LBrace NT_integer TOKEN_Comma NT_integer TOKEN_Comma NT_integer TOKEN_Comma
    NT_integer TOKEN_Comma NT_integer TOKEN_Comma NT_integer TOKEN_Comma NT_integer TOKEN_Comma
    NT_integer TOKEN_RBrace NT_delay
        { CHECKED($$, ctx.act.freeFormat($1, { $3, $5, $7, $9, $11, $13, $15, $17 }, $19));
          delete $2; delete $4; delete $6; delete $8; delete $10; delete $12; delete $14; delete $16; delete $18; }
  | TOKEN_SaveConfiguration TOKEN_LBrace NT_node_ref TOKEN_RBrace NT_delay
        { CHECKED($$, ctx.act.saveConfiguration($1, $3, $5)); delete $2; delete $4; }
  | TOKEN_ConditionalChangeNAD TOKEN_LBrace NT_integer TOKEN_Comma NT_integer TOKEN_Comma NT_integer
    TOKEN_Comma NT_integer TOKEN_Comma NT_integer TOKEN_Comma NT_integer TOKEN_RBrace NT_delay
        { CHECKED($$, ctx.act.conditionalChangeNad($1, { $3, $5, $7, $9, $11, $13 }, $15));
          delete $2; delete $4; delete $6; delete $8; delete $10; delete $12; delete $14; }
  | TOKEN_DataDump TOKEN_LBrace NT_node_ref TOKEN_Comma NT_integer TOKEN_Comma NT_integer TOKEN_Comma
    NT_integer TOKEN_Comma NT_integer TOKEN_Comma NT_integer TOKEN_RBrace NT_delay
        { CHECKED($$, ctx.act.dataDump($1, $3, { $5, $7, $9, $11, $13 }, $15));
          delete $2; delete $4; delete $6; delete $8; delete $10; delete $12; delete $14; }
  | TOKEN_AssignFrameIdRange TOKEN_LBrace NT_node_ref TOKEN_Comma NT_integer NT_pids_opt TOKEN_RBrace NT_delay
        { CHECKED($$, ctx.act.assignFrameIdRange($1, $3, $5, $6, $8)); delete $2; delete $4; delete $7; }
    ;
NT_delay:
    TOKEN_delay NT_number TOKEN_ms TOKEN_Semis
        { delete $1; delete $3; delete $4; CHECKED($$, ctx.act.floatNumber($2)); }
    ;
NT_assigned_frame:
    TOKEN_identifier { CHECKED($$, ctx.act.assignedFrame($1)); }
    ;
NT_pids_opt:
    %empty { $$ = nullptr; }
  | NT_pids { $$ = $1; }
    ;
NT_pids:
    NT_pid { CHECKED($$, ctx.act.pidList($1)); }
  | NT_pid NT_pids { $$ = ctx.act.prepend($1, $2); }
    ;
NT_pid:
    TOKEN_Comma NT_integer { $$ = ctx.act.pid($2); delete $1; }
    ;

/* Signal groups */

NT_signal_groups:
    NT_begin_Signal_groups TOKEN_LBrace NT_signal_groups_list_opt TOKEN_RBrace
        { $$ = ctx.act.signalGroups($3); delete $1; delete $2; delete $4; }
    ;
NT_signal_groups_list_opt:
    %empty { $$ = nullptr; }
  | NT_signal_group_list { $$ = $1; }
    ;
NT_signal_group_list:
    NT_INNER_Signal_groups_def { $$ = ctx.act.nodeList<VGSignal_groups_defList>($1); }
  | NT_INNER_Signal_groups_def NT_signal_group_list { $$ = ctx.act.prepend($1, $2); }
    ;
NT_INNER_Signal_groups_def:
    NT_signal_group_name TOKEN_Colon NT_integer TOKEN_LBrace NT_group_signals_opt TOKEN_RBrace
        { $$ = ctx.act.signalGroup($1, $3, $5); delete $2; delete $4; delete $6; }
    ;
NT_signal_group_name:
    TOKEN_identifier { CHECKED($$, ctx.act.declare($1, kDeclSignalGroup)); }
    ;
NT_group_signals_opt:
    %empty { $$ = nullptr; }
  | NT_group_signals { $$ = $1; }
    ;
NT_group_signals:
    NT_group_signal { $$ = ctx.act.nodeList<VGSignal_name_and_group_offsetList>($1); }
  | NT_group_signal NT_group_signals { $$ = ctx.act.prepend($1, $2); }
    ;
NT_group_signal:
    NT_signal_ref TOKEN_Comma NT_integer TOKEN_Semis
        { $$ = ctx.act.groupSignal($1, $3); delete $2; delete $4; }
    ;

/* Signal encoding types */

NT_signal_encoding_types:
    NT_begin_Signal_encoding_types TOKEN_LBrace NT_encoding_types TOKEN_RBrace
        { $$ = ctx.act.section($3, kFlagEncodingTypes); delete $1; delete $2; delete $4; }
    ;
NT_encoding_types:
    NT_INNER_signal_encoding_type_def { $$ = ctx.act.nodeList<VGSignal_encoding_type_defList>($1); }
  | NT_INNER_signal_encoding_type_def NT_encoding_types { $$ = ctx.act.prepend($1, $2); }
    ;
NT_INNER_signal_encoding_type_def:
    NT_encoding_type_name TOKEN_LBrace NT_encoding_values_opt TOKEN_RBrace
        { $$ = ctx.act.encodingType($1, $3); delete $2; delete $4; }
    ;
NT_encoding_type_name:
    TOKEN_identifier { CHECKED($$, ctx.act.declare($1, kDeclEncodingType)); }
    ;
NT_encoding_values_opt:
    %empty { $$ = nullptr; }
  | NT_encoding_values { $$ = $1; }
    ;
NT_encoding_values:
    NT_INNER_logical_value_or_physical_range
        { $$ = ctx.act.nodeList<VGLogical_value_or_physical_rangeList>($1); }
  | NT_INNER_logical_value_or_physical_range NT_encoding_values { $$ = ctx.act.prepend($1, $2); }
    ;
NT_INNER_logical_value_or_physical_range:
    TOKEN_logical_value TOKEN_Comma NT_integer TOKEN_Semis
        { $$ = ctx.act.logicalValue($3, nullptr); delete $1; delete $2; delete $4; }
  | TOKEN_logical_value TOKEN_Comma NT_integer TOKEN_Comma TOKEN_char_string TOKEN_Semis
        { $$ = ctx.act.logicalValue($3, $5); delete $1; delete $2; delete $4; delete $6; }
  | TOKEN_physical_value TOKEN_Comma NT_integer64 TOKEN_Comma NT_integer64 TOKEN_Comma NT_number TOKEN_Comma
    NT_number TOKEN_Semis
        { $$ = ctx.act.physicalRange($3, $5, $7, $9, nullptr);
          delete $1; delete $2; delete $4; delete $6; delete $8; delete $10; }
  | TOKEN_physical_value TOKEN_Comma NT_integer64 TOKEN_Comma NT_integer64 TOKEN_Comma NT_number TOKEN_Comma
    NT_number TOKEN_Comma TOKEN_char_string TOKEN_Semis
        { $$ = ctx.act.physicalRange($3, $5, $7, $9, $11);
          delete $1; delete $2; delete $4; delete $6; delete $8; delete $10; delete $12; }
  | TOKEN_bcd_value TOKEN_Semis
        { $$ = ctx.act.markerValue(VNT_INNER_logical_value_or_physical_range::kBcdValue); delete $1; delete $2; }
  | TOKEN_ascii_value TOKEN_Semis
        { $$ = ctx.act.markerValue(VNT_INNER_logical_value_or_physical_range::kAsciiValue); delete $1; delete $2; }
    ;

/* Signal representations */

NT_signal_representations:
    NT_begin_Signal_representations TOKEN_LBrace NT_representations TOKEN_RBrace
        { $$ = ctx.act.section($3, kFlagRepresentations); delete $1; delete $2; delete $4; }
    ;
NT_representations:
    NT_INNER_Signal_representation_def { $$ = ctx.act.nodeList<VGSignal_representation_defList>($1); }
  | NT_INNER_Signal_representation_def NT_representations { $$ = ctx.act.prepend($1, $2); }
    ;
NT_INNER_Signal_representation_def:
    TOKEN_identifier TOKEN_Colon TOKEN_identifier NT_represented_names_opt TOKEN_Semis
        { $$ = ctx.act.representation($1, $3, $4); delete $2; delete $5; }
    ;
NT_represented_names_opt:
    %empty { $$ = nullptr; }
  | TOKEN_Comma NT_represented_names { $$ = $2; delete $1; }
    ;
NT_represented_names:
    TOKEN_identifier { $$ = ctx.act.identifierList<VGSignal_or_group_nameList>($1); }
  | TOKEN_identifier TOKEN_Comma NT_represented_names { $$ = ctx.act.prependIdentifier($1, $3); delete $2; }
    ;

%%

// The names of the expected symbols (at most four) of the state where the error was found, in
// symbol order; the end of the input is named "$".
static int yyreport_syntax_error(const yypcontext_t* context, ParseContext& ctx)
{
    yysymbol_kind_t expected[4];
    const int count = yypcontext_expected_tokens(context, expected, 4);
    std::string_view names[4];
    for (int i = 0; i < count; ++i)
        names[i] = expected[i] == YYSYMBOL_YYEOF ? "$" : yysymbol_name(expected[i]);
    ctx.syntaxError(std::span<const std::string_view>(names, static_cast<std::size_t>(count < 0 ? 0 : count)));
    return 0;
}

namespace zorov_ldf {

int runReferenceLdfParser(ParseContext& ctx)
{
    return ldfrefparse(ctx);
}

} // namespace zorov_ldf
