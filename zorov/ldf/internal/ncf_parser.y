/* Grammar of node capability files. The actions build parse-tree objects; the rules that check
   names, references and versions call the reader (ncf_reader.cpp). Lists are right-recursive and
   put each element at the front, so they keep file order. Declared and referenced names have rules
   of their own, reduced as soon as the name is read. An aborting action frees the values it took
   (the parser drops the rule's values without freeing them); a mid-rule action that takes values
   clears them on the stack, since an abort later frees what is still there. */

%code requires {
namespace zorov_ldf::ncf {
class VNCF;
struct NcfReader;
}
}

%expect 0
%expect-rr 0
%define api.prefix {ncf}
%define api.pure full
%define api.value.type {zorov_ldf::ncf::VNCF*}
%define api.token.prefix {NCF_}
%define parse.error custom
%param {zorov_ldf::ncf::NcfReader& ctx}

%code {
#include "zorov/ldf/internal/ncf_reader_state.h"
#include "zorov/ldf/syntax_error.h"

#define YYINITDEPTH zorov_ldf::kParserInitialDepth
#define YYMAXDEPTH zorov_ldf::parserMaxDepth()

using namespace zorov_ldf::ncf;

static int ncflex(VNCF** value, NcfReader& ctx)
{
    return ctx.scan(value);
}

// Called only when the stacks cannot grow further.
static void ncferror(NcfReader& ctx, const char*)
{
    ctx.stackOverflow();
}

template <class T> static std::unique_ptr<T> own(VNCF* value)
{
    return std::unique_ptr<T>(static_cast<T*>(value));
}

static std::int64_t integer(VNCF* value)
{
    return own<VNCFToken>(value)->integer;
}

static std::string text(VNCF* value)
{
    return std::move(own<VNCFToken>(value)->text);
}

template <class T> static VNCF* prepend(VNCF* element, VNCF* list)
{
    auto* result = list ? static_cast<VNCFList<T>*>(list) : new VNCFList<T>;
    result->items.push_front(std::move(*own<VNCFList<T>>(element)->items.begin()));
    return result;
}

template <class T> static VNCF* single(T value)
{
    auto* list = new VNCFList<T>;
    list->items.push_back(std::move(value));
    return list;
}

static VNCF* doubleValue(VNCF* value)
{
    auto* result = new VIntegerOrReal;
    result->value = static_cast<VIntegerOrReal*>(value)->value;
    delete value;
    return result;
}

// An action that failed has reported its error: the parse ends.
#define CHECKED(target, expression) \
    do { \
        target = (expression); \
        if (ctx.failed) \
            YYABORT; \
    } while (0)
#define CHECK(expression) \
    do { \
        if (!(expression) || ctx.failed) \
            YYABORT; \
    } while (0)
}

%destructor { delete $$; } <>

%token TOKEN_node_capability_file 258
%token TOKEN_LIN_language_version 259
%token TOKEN_node 260
%token TOKEN_general 261
%token TOKEN_LIN_protocol_version 262
%token TOKEN_supplier 263
%token TOKEN_function 264
%token TOKEN_variant 265
%token TOKEN_bitrate 266
%token TOKEN_volt_range 267
%token TOKEN_temp_range 268
%token TOKEN_conformance 269
%token TOKEN_automatic 270
%token TOKEN_select 271
%token TOKEN_min 272
%token TOKEN_max 273
%token TOKEN_diagnostic 274
%token TOKEN_NAD 275
%token TOKEN_p2min 276
%token TOKEN_stmin 277
%token TOKEN_support_sid 278
%token TOKEN_max_message_length 279
%token TOKEN_frames 280
%token TOKEN_publish 281
%token TOKEN_subscribe 282
%token TOKEN_message_ID 283
%token TOKEN_length 284
%token TOKEN_min_period 285
%token TOKEN_max_period 286
%token TOKEN_ms 287
%token TOKEN_event_triggered_message_ID 288
%token TOKEN_signals 289
%token TOKEN_size 290
%token TOKEN_offset 291
%token TOKEN_init_value 292
%token TOKEN_encoding 293
%token TOKEN_logical_value 294
%token TOKEN_physical_value 295
%token TOKEN_bcd_value 296
%token TOKEN_ascii_value 297
%token TOKEN_status_management 298
%token TOKEN_error_response 299
%token TOKEN_free_text 300
%token TOKEN_LBrace 301
%token TOKEN_RBrace 302
%token TOKEN_Colon 303
%token TOKEN_Semis 304
%token TOKEN_Equal 305
%token TOKEN_Comma 306
%token TOKEN_LParenthesis 307
%token TOKEN_RParenthesis 308
%token TOKEN_ftext 309
%token TOKEN_char_string 310
%token TOKEN_integer 311
%token TOKEN_identifier 312
%token TOKEN_real 313
%token TOKEN_FTLBrace 314
%token TOKEN_FTRBrace 315
%token TOKEN_unexpexted_char 316
%token TOKEN_LIN_protocol 317
%token TOKEN_response_error 318
%token TOKEN_bits 319
%token TOKEN_Percent 320
%token TOKEN_response_tolerance 321
%token TOKEN_wakeup_time 322
%token TOKEN_poweron_time 323
%token TOKEN_sends_wake_up_signal 324
%token TOKEN_diagnostic_class 325
%token TOKEN_N_As_timeout 326
%token TOKEN_N_Cr_timeout 327
%token TOKEN_to 328
%token TOKEN_yes 329
%token TOKEN_no 330
%token TOKEN_event_triggered_frame 331
%token TOKEN_fault_state_signals 332
%token TOKEN_signal_encoding_types 333
%token TOKEN_kbps 334

%start NT_node_capability_file

%%

NT_node_capability_file:
    TOKEN_node_capability_file TOKEN_Semis NT_LIN_language_version NT_listof_nodes
        { $$ = nullptr; delete $3; delete $4; }
    ;
NT_LIN_language_version:
    TOKEN_LIN_language_version TOKEN_Equal TOKEN_real TOKEN_Semis { ctx.languageVersion($3, true); $$ = nullptr; }
  | TOKEN_LIN_language_version TOKEN_Equal TOKEN_char_string TOKEN_Semis
        { ctx.languageVersion($3, false); $$ = nullptr; }
    ;
NT_listof_nodes:
    NT_node { $$ = nullptr; }
  | NT_node NT_listof_nodes { $$ = nullptr; }
    ;
NT_node:
    TOKEN_node NT_node_identifier TOKEN_LBrace NT_INNER_Node TOKEN_RBrace
        { ctx.nodeEnd($2, $4); $$ = nullptr; }
    ;
NT_node_identifier:
    TOKEN_identifier { CHECKED($$, ctx.nodeName($1)); }
    ;
NT_INNER_Node:
    NT_general NT_diagnostic NT_frames NT_OPTIONAL_encoding_section NT_status_management NT_free_text
        {
          auto* node = new VNCFNode;
          node->general = own<VNCFgeneral>($1);
          node->diagnostic = own<VNCFdiagnostic>($2);
          if (auto frames = own<FrameList>($3)) {
              for (auto& frame : frames->items)
                  node->frames.push_back(std::move(frame));
          }
          if (auto encodings = own<EncodingList>($4)) {
              node->encodings = std::make_unique<std::vector<std::shared_ptr<VNCFencoding>>>(
                  encodings->items.begin(), encodings->items.end());
          }
          node->status = own<VNCFstatus>($5);
          node->freeText = own<VNCFfreetext>($6);
          $$ = node;
        }
    ;

/* general */

NT_general:
    TOKEN_general TOKEN_LBrace NT_protocol_version
    TOKEN_supplier TOKEN_Equal TOKEN_integer TOKEN_Semis
    TOKEN_function TOKEN_Equal TOKEN_integer TOKEN_Semis
    NT_OPTIONAL_variant
    TOKEN_bitrate TOKEN_Equal NT_bitrate TOKEN_Semis
    NT_OPTIONAL_sends_wake_up_signal NT_OPTIONAL_voltage NT_OPTIONAL_temp_range NT_OPTIONAL_conformance
    NT_OPTIONAL_J2602_response_tolerance NT_OPTIONAL_J2602_wakeup_time NT_OPTIONAL_J2602_poweron_time
    TOKEN_RBrace
        { $$ = ctx.general($6, $10, $12, $15, $17, $18, $19, $20, $21, $22, $23); }
    ;
NT_protocol_version:
    NT_different_protocol_keyword TOKEN_Equal TOKEN_real TOKEN_Semis { ctx.protocolVersion($3, true); $$ = nullptr; }
  | NT_different_protocol_keyword TOKEN_Equal TOKEN_char_string TOKEN_Semis
        { ctx.protocolVersion($3, false); $$ = nullptr; }
    ;
NT_different_protocol_keyword:
    TOKEN_LIN_protocol { $$ = nullptr; }
  | TOKEN_LIN_protocol_version { $$ = nullptr; }
    ;
NT_OPTIONAL_variant:
    %empty { $$ = nullptr; }
  | TOKEN_variant TOKEN_Equal TOKEN_integer TOKEN_Semis { $$ = $3; }
    ;
NT_bitrate:
    TOKEN_automatic NT_OPTIONAL_min_max
        {
          auto* rate = new VNCFbitrate;
          rate->minimum = 1000;
          if (auto limits = own<VNCFbitrate>($2)) {
              rate->minimum = limits->minimum;
              rate->maximum = limits->maximum;
          }
          $$ = rate;
        }
  | TOKEN_select TOKEN_LBrace NT_LISTOF_bitrate TOKEN_RBrace
        {
          auto* rate = new VNCFbitrate;
          rate->select.emplace();
          const auto values = own<IntList>($3);
          for (std::int64_t value : values->items)
              rate->select->push_back(low32(value));
          $$ = rate;
        }
  | NT_real_or_integer_bitrate
        {
          auto* rate = new VNCFbitrate;
          rate->fixed = low32(integer($1));
          $$ = rate;
        }
    ;
NT_OPTIONAL_min_max:
    %empty { $$ = nullptr; }
  | TOKEN_min NT_real_or_integer_bitrate
        { auto* rate = new VNCFbitrate; rate->minimum = low32(integer($2)); $$ = rate; }
  | TOKEN_max NT_real_or_integer_bitrate
        { auto* rate = new VNCFbitrate; rate->maximum = low32(integer($2)); $$ = rate; }
  | TOKEN_min NT_real_or_integer_bitrate TOKEN_max NT_real_or_integer_bitrate
        {
          auto* rate = new VNCFbitrate;
          rate->minimum = low32(integer($2));
          rate->maximum = low32(integer($4));
          $$ = rate;
        }
    ;
NT_LISTOF_bitrate:
    NT_real_or_integer_bitrate { $$ = single<std::int64_t>(integer($1)); }
  | NT_real_or_integer_bitrate TOKEN_Comma NT_LISTOF_bitrate
        { $$ = prepend<std::int64_t>(single<std::int64_t>(integer($1)), $3); }
    ;
NT_real_or_integer_bitrate:
    TOKEN_integer { $$ = ctx.bitrateValue($1, false, false); }
  | TOKEN_integer TOKEN_kbps { $$ = ctx.bitrateValue($1, true, false); }
  | TOKEN_real TOKEN_kbps { $$ = ctx.bitrateValue($1, true, true); }
    ;
NT_OPTIONAL_sends_wake_up_signal:
    %empty { $$ = nullptr; }
  | TOKEN_sends_wake_up_signal TOKEN_Equal TOKEN_yes TOKEN_Semis { $$ = ctx.wakeUpSignal(nullptr, 1); }
  | TOKEN_sends_wake_up_signal TOKEN_Equal TOKEN_no TOKEN_Semis { $$ = ctx.wakeUpSignal(nullptr, 0); }
  | TOKEN_sends_wake_up_signal TOKEN_Equal TOKEN_char_string
        { VNCF* string = $3; $3 = nullptr; CHECKED($$, ctx.wakeUpSignal(string, -1)); }
    TOKEN_Semis { $$ = $4; }
    ;
NT_OPTIONAL_voltage:
    %empty { $$ = nullptr; }
  | TOKEN_volt_range TOKEN_Equal NT_real_or_integer TOKEN_Comma NT_real_or_integer TOKEN_Semis
        {
          auto* range = new VNCFminmax;
          range->minimum.value = own<VIntegerOrReal>($3)->value;
          range->maximum.value = own<VIntegerOrReal>($5)->value;
          $$ = range;
        }
    ;
NT_OPTIONAL_temp_range:
    %empty { $$ = nullptr; }
  | TOKEN_temp_range TOKEN_Equal NT_real_or_integer TOKEN_Comma NT_real_or_integer TOKEN_Semis
        {
          auto* range = new VNCFminmax;
          range->minimum.value = own<VIntegerOrReal>($3)->value;
          range->maximum.value = own<VIntegerOrReal>($5)->value;
          $$ = range;
        }
    ;
NT_OPTIONAL_conformance:
    %empty { $$ = nullptr; }
  | TOKEN_conformance TOKEN_Equal TOKEN_identifier TOKEN_Semis { $$ = $3; }
  | TOKEN_conformance TOKEN_Equal TOKEN_char_string TOKEN_Semis { $$ = $3; }
    ;
NT_OPTIONAL_J2602_response_tolerance:
    %empty { $$ = nullptr; }
  | NT_J2602_keyword_response_tolerance TOKEN_Equal NT_real_or_integer TOKEN_Percent TOKEN_Semis
        { $$ = doubleValue($3); }
    ;
NT_J2602_keyword_response_tolerance:
    TOKEN_response_tolerance { CHECK(ctx.j2602Item()); $$ = nullptr; }
    ;
NT_OPTIONAL_J2602_wakeup_time:
    %empty { $$ = nullptr; }
  | NT_J2602_keyword_wakeup_time TOKEN_Equal TOKEN_integer TOKEN_ms TOKEN_Semis { $$ = $3; }
    ;
NT_J2602_keyword_wakeup_time:
    TOKEN_wakeup_time { CHECK(ctx.j2602Item()); $$ = nullptr; }
    ;
NT_OPTIONAL_J2602_poweron_time:
    %empty { $$ = nullptr; }
  | NT_J2602_keyword_poweron_time TOKEN_Equal TOKEN_integer TOKEN_ms TOKEN_Semis { $$ = $3; }
    ;
NT_J2602_keyword_poweron_time:
    TOKEN_poweron_time { CHECK(ctx.j2602Item()); $$ = nullptr; }
    ;
NT_real_or_integer:
    TOKEN_integer { $$ = ctx.number($1, false); }
  | TOKEN_real { $$ = ctx.number($1, true); }
    ;

/* diagnostic */

NT_diagnostic:
    TOKEN_diagnostic TOKEN_LBrace NT_nad NT_OPTIONAL_diagnostic_class NT_OPTIONAL_p2min NT_OPTIONAL_stmin
    NT_OPTIONAL_N_As_timeout NT_OPTIONAL_N_Cr_timeout NT_OPTIONAL_support_sids NT_OPTIONAL_max_message_length
    TOKEN_RBrace
        {
          auto* diagnostic = new VNCFdiagnostic;
          diagnostic->nad = own<VNCFnad>($3);
          if ($4)
              diagnostic->diagnosticClass = low32(integer($4));
          if ($5)
              diagnostic->p2Min = own<VIntegerOrReal>($5)->value;
          if ($6)
              diagnostic->stMin = own<VIntegerOrReal>($6)->value;
          if ($7)
              diagnostic->nAsTimeout = own<VIntegerOrReal>($7)->value;
          if ($8)
              diagnostic->nCrTimeout = own<VIntegerOrReal>($8)->value;
          if (auto sids = own<IntList>($9)) {
              diagnostic->supportSids.emplace();
              for (std::int64_t sid : sids->items)
                  diagnostic->supportSids->push_back(low32(sid));
          }
          if ($10)
              diagnostic->maxMessageLength = low32(integer($10));
          $$ = diagnostic;
        }
    ;
NT_nad:
    TOKEN_NAD TOKEN_Equal NT_LISTOF_nads TOKEN_Semis { $$ = ctx.nadList($3); }
  | TOKEN_NAD TOKEN_Equal TOKEN_integer TOKEN_to TOKEN_integer TOKEN_Semis { $$ = ctx.nadRange($3, $5); }
    ;
NT_LISTOF_nads:
    NT_INNER_nads { $$ = $1; }
  | NT_INNER_nads NT_LISTOF_nads { $$ = prepend<std::int64_t>($1, $2); }
    ;
NT_INNER_nads:
    TOKEN_integer { $$ = single<std::int64_t>(integer($1)); }
  | TOKEN_Comma TOKEN_integer { $$ = single<std::int64_t>(integer($2)); }
    ;
NT_OPTIONAL_diagnostic_class:
    %empty { $$ = nullptr; }
  | TOKEN_diagnostic_class TOKEN_Equal TOKEN_integer TOKEN_Semis { $$ = $3; }
    ;
NT_OPTIONAL_p2min:
    %empty { $$ = nullptr; }
  | TOKEN_p2min TOKEN_Equal NT_real_or_integer TOKEN_ms TOKEN_Semis { $$ = $3; }
    ;
NT_OPTIONAL_stmin:
    %empty { $$ = nullptr; }
  | TOKEN_stmin TOKEN_Equal NT_real_or_integer TOKEN_ms TOKEN_Semis { $$ = $3; }
    ;
NT_OPTIONAL_N_As_timeout:
    %empty { $$ = nullptr; }
  | TOKEN_N_As_timeout TOKEN_Equal NT_real_or_integer TOKEN_ms TOKEN_Semis { $$ = $3; }
    ;
NT_OPTIONAL_N_Cr_timeout:
    %empty { $$ = nullptr; }
  | TOKEN_N_Cr_timeout TOKEN_Equal NT_real_or_integer TOKEN_ms TOKEN_Semis { $$ = $3; }
    ;
NT_OPTIONAL_support_sids:
    %empty { $$ = nullptr; }
  | TOKEN_support_sid TOKEN_LBrace NT_LISTOF_sids TOKEN_RBrace TOKEN_Semis { $$ = $3; }
    ;
NT_LISTOF_sids:
    TOKEN_integer { $$ = single<std::int64_t>(integer($1)); }
  | TOKEN_integer TOKEN_Comma NT_LISTOF_sids { $$ = prepend<std::int64_t>(single<std::int64_t>(integer($1)), $3); }
    ;
NT_OPTIONAL_max_message_length:
    %empty { $$ = nullptr; }
  | TOKEN_max_message_length TOKEN_Equal TOKEN_integer TOKEN_Semis { $$ = $3; }
    ;

/* frames */

NT_frames:
    TOKEN_frames TOKEN_LBrace NT_LISTOF_INNER_frames TOKEN_RBrace { $$ = $3; }
    ;
NT_LISTOF_INNER_frames:
    NT_INNER_frames { $$ = single<std::unique_ptr<VNCFframe>>(own<VNCFframe>($1)); }
  | NT_INNER_frames NT_LISTOF_INNER_frames
        { $$ = prepend<std::unique_ptr<VNCFframe>>(single<std::unique_ptr<VNCFframe>>(own<VNCFframe>($1)), $2); }
    ;
NT_INNER_frames:
    NT_frame_type_published TOKEN_LBrace NT_INNER_frame TOKEN_RBrace
        { auto* frame = static_cast<VNCFframe*>($1); frame->published = true; $$ = frame;
          auto items = own<VNCFframeItems>($3);
          frame->messageID = items->messageID; frame->length = items->length;
          frame->minPeriod = items->minPeriod; frame->maxPeriod = items->maxPeriod;
          frame->etfName = items->etfName; frame->etfID = items->etfID; frame->signals = std::move(items->signals); }
  | NT_frame_type_subscribed TOKEN_LBrace NT_INNER_frame TOKEN_RBrace
        { auto* frame = static_cast<VNCFframe*>($1); frame->published = false; $$ = frame;
          auto items = own<VNCFframeItems>($3);
          frame->messageID = items->messageID; frame->length = items->length;
          frame->minPeriod = items->minPeriod; frame->maxPeriod = items->maxPeriod;
          frame->etfName = items->etfName; frame->etfID = items->etfID; frame->signals = std::move(items->signals); }
    ;
NT_frame_type_published:
    TOKEN_publish NT_frame_identifier { ctx.frameDirection(true); $$ = $2; }
    ;
NT_frame_type_subscribed:
    TOKEN_subscribe NT_frame_identifier { ctx.frameDirection(false); $$ = $2; }
    ;
NT_frame_identifier:
    TOKEN_identifier { CHECKED($$, ctx.frameName($1)); }
    ;
NT_INNER_frame:
    NT_OPTIONAL_message_ID TOKEN_length TOKEN_Equal TOKEN_integer TOKEN_Semis NT_OPTIONAL_min_period
    NT_OPTIONAL_max_period NT_OPTIONAL_event_triggered_message_ID NT_OPTIONAL_signals
        {
          auto* items = new VNCFframeItems;
          if ($1)
              items->messageID = low32(integer($1));
          items->length = low32(integer($4));
          if ($6)
              items->minPeriod = low32(integer($6));
          if ($7)
              items->maxPeriod = low32(integer($7));
          if (auto etf = own<VNCFetfReference>($8)) {
              items->etfName = etf->name;
              items->etfID = etf->id;
          }
          if (auto signals = own<SignalList>($9)) {
              items->signals = std::make_unique<std::vector<std::unique_ptr<VNCFsignal>>>();
              for (auto& signal : signals->items)
                  items->signals->push_back(std::move(signal));
          }
          $$ = items;
        }
    ;
NT_OPTIONAL_message_ID:
    %empty { CHECK(ctx.missingMessageID()); $$ = nullptr; }
  | TOKEN_message_ID TOKEN_Equal NT_message_id TOKEN_Semis { $$ = $3; }
    ;
NT_message_id:
    TOKEN_integer { ctx.messageID($1); $$ = $1; }
    ;
NT_OPTIONAL_min_period:
    %empty { $$ = nullptr; }
  | TOKEN_min_period TOKEN_Equal TOKEN_integer TOKEN_ms TOKEN_Semis { $$ = $3; }
    ;
NT_OPTIONAL_max_period:
    %empty { $$ = nullptr; }
  | TOKEN_max_period TOKEN_Equal TOKEN_integer TOKEN_ms TOKEN_Semis { $$ = $3; }
    ;
NT_OPTIONAL_event_triggered_message_ID:
    %empty { $$ = nullptr; }
  | TOKEN_event_triggered_message_ID TOKEN_Equal TOKEN_integer TOKEN_Semis { $$ = ctx.etfReference($3, false); }
  | TOKEN_event_triggered_frame TOKEN_Equal TOKEN_identifier TOKEN_Semis { $$ = ctx.etfReference($3, true); }
    ;
NT_OPTIONAL_signals:
    %empty { $$ = nullptr; }
  | NT_token_signals TOKEN_LBrace NT_INNER_signals TOKEN_RBrace { $$ = $3; }
    ;
NT_token_signals:
    TOKEN_signals { ctx.signalsKeyword(); $$ = nullptr; }
    ;
NT_INNER_signals:
    NT_signal_identifier TOKEN_LBrace NT_signal_properties TOKEN_RBrace
        { $$ = single<std::unique_ptr<VNCFsignal>>(own<VNCFsignal>(ctx.signalEnd($1, $3))); }
  | NT_signal_identifier TOKEN_LBrace NT_signal_properties TOKEN_RBrace
        { VNCF* name = $1; VNCF* properties = $3; $1 = $3 = nullptr; $$ = ctx.signalEnd(name, properties); }
    NT_INNER_signals
        { $$ = prepend<std::unique_ptr<VNCFsignal>>(single<std::unique_ptr<VNCFsignal>>(own<VNCFsignal>($5)), $6); }
    ;
NT_signal_identifier:
    TOKEN_identifier { $$ = ctx.signalName($1); }
    ;
NT_signal_properties:
    TOKEN_init_value TOKEN_Equal TOKEN_integer TOKEN_Semis TOKEN_size TOKEN_Equal TOKEN_integer TOKEN_Semis
    TOKEN_offset TOKEN_Equal TOKEN_integer TOKEN_Semis NT_OPTIONAL_encoding
        {
          auto* properties = new VNCFsignalProperties;
          properties->initValue = low32(integer($3));
          properties->size = low32(integer($7));
          properties->offset = low32(integer($11));
          if ($13)
              properties->encoding = std::shared_ptr<VNCFencoding>(static_cast<VNCFencoding*>($13));
          $$ = properties;
        }
  | TOKEN_init_value TOKEN_Equal TOKEN_LBrace NT_init_value_list TOKEN_RBrace TOKEN_Semis
    TOKEN_size TOKEN_Equal TOKEN_integer TOKEN_Semis TOKEN_offset TOKEN_Equal TOKEN_integer TOKEN_Semis
    NT_OPTIONAL_encoding
        {
          auto* properties = new VNCFsignalProperties;
          properties->byteArray = true;
          properties->initValue = -1;
          const auto values = own<IntList>($4);
          for (std::int64_t value : values->items)
              properties->initValues.push_back(low32(value));
          properties->size = low32(integer($9));
          properties->offset = low32(integer($13));
          if ($15)
              properties->encoding = std::shared_ptr<VNCFencoding>(static_cast<VNCFencoding*>($15));
          $$ = properties;
        }
    ;
NT_init_value_list:
    TOKEN_integer { $$ = single<std::int64_t>(integer($1)); }
  | TOKEN_integer TOKEN_Comma NT_init_value_list
        { $$ = prepend<std::int64_t>(single<std::int64_t>(integer($1)), $3); }
    ;
NT_OPTIONAL_encoding:
    %empty { $$ = nullptr; }
  | TOKEN_encoding TOKEN_identifier TOKEN_LBrace NT_LISTOF_INNER_encoding TOKEN_RBrace TOKEN_Semis
        { CHECKED($$, ctx.inlineEncoding($2, $4)); }
  | TOKEN_identifier TOKEN_Semis { CHECKED($$, ctx.encodingReference($1)); }
    ;

/* encodings */

NT_OPTIONAL_encoding_section:
    %empty { $$ = nullptr; }
  | NT_keyword_encoding TOKEN_LBrace NT_LISTOF_INNER_encoding_section TOKEN_RBrace
        {
          if (!ctx.checkReferences()) {
              delete $3;
              YYABORT;
          }
          $$ = $3;
        }
    ;
NT_keyword_encoding:
    TOKEN_encoding { CHECK(ctx.encodingSection()); $$ = nullptr; }
    ;
NT_LISTOF_INNER_encoding_section:
    NT_INNER_encoding_section { $$ = $1 ? $1 : new EncodingList; }
  | NT_INNER_encoding_section NT_LISTOF_INNER_encoding_section
        {
          auto* list = static_cast<EncodingList*>($2);
          if (auto kept = own<EncodingList>($1)) {
              for (auto it = kept->items.rbegin(); it != kept->items.rend(); ++it)
                  list->items.push_front(*it);
          }
          $$ = list;
        }
    ;
NT_INNER_encoding_section:
    NT_encoding_identifier TOKEN_LBrace NT_LISTOF_INNER_encoding TOKEN_RBrace { $$ = ctx.encodingDefinition($1, $3); }
    ;
NT_encoding_identifier:
    TOKEN_identifier { CHECKED($$, ctx.encodingName($1)); }
    ;
NT_LISTOF_INNER_encoding:
    NT_INNER_encoding { $$ = single<std::unique_ptr<VNCFencodings>>(own<VNCFencodings>($1)); }
  | NT_INNER_encoding NT_LISTOF_INNER_encoding
        {
          $$ = prepend<std::unique_ptr<VNCFencodings>>(
              single<std::unique_ptr<VNCFencodings>>(own<VNCFencodings>($1)), $2);
        }
    ;
NT_INNER_encoding:
    NT_logical_value { $$ = $1; }
  | NT_physical_value { $$ = $1; }
  | NT_bcd_value { $$ = $1; }
  | NT_ascii_value { $$ = $1; }
    ;
NT_logical_value:
    TOKEN_logical_value TOKEN_Comma TOKEN_integer NT_OPTIONAL_text_info TOKEN_Semis
        {
          auto* value = new VNCFlogical;
          value->value = low32(integer($3));
          if ($4)
              value->text = text($4);
          $$ = value;
        }
    ;
NT_OPTIONAL_text_info:
    %empty { $$ = nullptr; }
  | TOKEN_Comma TOKEN_char_string { $$ = $2; }
    ;
NT_physical_value:
    TOKEN_physical_value TOKEN_Comma TOKEN_integer TOKEN_Comma TOKEN_integer TOKEN_Comma NT_real_or_integer
    TOKEN_Comma NT_real_or_integer NT_OPTIONAL_text_info TOKEN_Semis
        {
          auto* value = new VNCFphysical;
          value->minimum = integer($3);
          value->maximum = integer($5);
          value->scale.value = own<VIntegerOrReal>($7)->value;
          value->offset.value = own<VIntegerOrReal>($9)->value;
          if ($10)
              value->text = text($10);
          $$ = value;
        }
    ;
NT_bcd_value:
    TOKEN_bcd_value TOKEN_Semis { $$ = new VNCFencodings("bcd_value"); }
    ;
NT_ascii_value:
    TOKEN_ascii_value TOKEN_Semis { $$ = new VNCFencodings("ascii_value"); }
    ;

/* status management and free text */

NT_status_management:
    TOKEN_status_management TOKEN_LBrace NT_different_response_error_keyword TOKEN_Equal NT_error_signal TOKEN_Semis
    NT_OPTIONAL_fault_state_signals TOKEN_RBrace
        {
          auto* status = new VNCFstatus;
          status->responseError = text($5);
          if (auto names = own<TextList>($7))
              status->faultStateSignals.emplace(names->items.begin(), names->items.end());
          if (!ctx.checkReferences()) {
              delete status;
              YYABORT;
          }
          $$ = status;
        }
    ;
NT_different_response_error_keyword:
    TOKEN_error_response { $$ = nullptr; }
  | TOKEN_response_error { $$ = nullptr; }
    ;
NT_error_signal:
    TOKEN_identifier { CHECKED($$, ctx.declaredSignal($1)); }
    ;
NT_OPTIONAL_fault_state_signals:
    %empty { $$ = nullptr; }
  | TOKEN_fault_state_signals TOKEN_Equal NT_LISTOF_comma_signal_name TOKEN_Semis { $$ = $3; }
    ;
NT_LISTOF_comma_signal_name:
    NT_fault_state_signal_name { $$ = single<std::string>(text($1)); }
  | NT_fault_state_signal_name TOKEN_Comma NT_LISTOF_comma_signal_name
        { $$ = prepend<std::string>(single<std::string>(text($1)), $3); }
    ;
NT_fault_state_signal_name:
    TOKEN_identifier { CHECKED($$, ctx.declaredSignal($1)); }
    ;
NT_free_text:
    %empty { $$ = nullptr; }
  | TOKEN_free_text TOKEN_FTLBrace NT_OPTIONAL_LISTOF_free_text TOKEN_FTRBrace { $$ = ctx.freeText($3); }
    ;
NT_OPTIONAL_LISTOF_free_text:
    %empty { $$ = nullptr; }
  | TOKEN_ftext NT_OPTIONAL_LISTOF_free_text { $$ = prepend<std::string>(single<std::string>(text($1)), $2); }
    ;

%%

// The names of the expected symbols (at most four) of the state where the error was found, in
// symbol order; the end of the input is named "$".
static int yyreport_syntax_error(const yypcontext_t* context, NcfReader& ctx)
{
    yysymbol_kind_t expected[4];
    const int count = yypcontext_expected_tokens(context, expected, 4);
    std::string_view names[4];
    for (int i = 0; i < count; ++i)
        names[i] = expected[i] == YYSYMBOL_YYEOF ? "$" : yysymbol_name(expected[i]);
    ctx.syntaxError(std::span<const std::string_view>(names, static_cast<std::size_t>(count < 0 ? 0 : count)));
    return 0;
}

namespace zorov_ldf::ncf {

int runNcfParser(NcfReader& ctx)
{
    return ncfparse(ctx);
}

std::string_view ncfTokenName(int code)
{
    return code == 0 ? "$" : yysymbol_name(YYTRANSLATE(code));
}

} // namespace zorov_ldf::ncf
